#pragma once
// An HTTP(S) client on libcurl. Send() runs the request on a worker and completes on the main
// thread, which never blocks; SendNow() is for code already on a worker. TLS is checked against the
// system's certificate store. A failed transfer (no answer, time-out, refused) has status 0 and a
// reason in `error`; an answer of any status is not a failure of the transfer.

#include "engine/core/Task.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace io {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// One part of a multipart form: a plain field when `filename` is empty, else a file, whose bytes
/// are `data` or, when `filePath` is set, that file's contents.
struct HttpFormPart {
    std::string name;
    std::string data;
    std::string filename;
    std::string contentType;
    std::string filePath;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    /// When not empty, the body is this multipart form instead.
    std::vector<HttpFormPart> form;
    double timeoutSeconds = 30;
    /// Answers longer than this fail rather than fill memory.
    uint64_t maxResponseBytes = 256ull << 20;
};

struct HttpResponse {
    int status = 0;
    std::string body;
    HttpHeaders headers;
    std::string error;
    /// A transfer that got an answer with a 2xx status.
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
    /// The first header of that name, compared without case; "" when there is none.
    std::string Header(std::string_view name) const;
};

class Http {
public:
    static Task<HttpResponse> Send(HttpRequest request);
    static HttpResponse SendNow(const HttpRequest& request);

    static Task<HttpResponse> Get(std::string url, HttpHeaders headers = {});
    static Task<HttpResponse> Post(std::string url, std::string body, std::string contentType,
                                   HttpHeaders headers = {});
    static Task<HttpResponse> Put(std::string url, std::string body, std::string contentType, HttpHeaders headers = {});

    /// Percent-encodes one path segment: everything but unreserved characters, "/" included.
    static std::string EscapeSegment(std::string_view segment);
};

} // namespace io
