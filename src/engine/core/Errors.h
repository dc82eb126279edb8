#pragma once
// Errors that game code may catch. Using an empty Ref, indexing out of range, or passing a bad
// argument throws one of these; none of them is undefined behaviour.

#include <stdexcept>
#include <string>

/// An empty or destroyed Ref was used.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An index or a value lies outside what is allowed.
class OutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// An argument is not acceptable.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Text that does not parse (JSON, numbers, enum names).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Thrown inside a task whose owning component has been destroyed, so that it unwinds at its next wait.
/// It is not logged as a failure.
class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "task cancelled: its owner was destroyed"; }
};
