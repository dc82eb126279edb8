#pragma once
// The zip reader that Utils hands around, kept behind three calls so that callers above see only
// the opaque ZipReader.

#include <memory>
#include <string>

class ZipReader;

namespace zipaccess {

std::shared_ptr<ZipReader> Open(const std::string& path, std::string* error);
bool Has(const ZipReader& zip, const std::string& entry);
/// The whole entry; throws IoError when it is absent or damaged.
std::string Read(const ZipReader& zip, const std::string& entry);

} // namespace zipaccess
