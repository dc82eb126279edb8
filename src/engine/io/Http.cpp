/*
 * Carries out HTTP requests with libcurl. Get, Post and Put fill a request for Send, which runs
 * the blocking SendNow through Jobs. During the transfer curl calls OnHeader and OnBody, which
 * write into the response through a shared Transfer. Failures come back as text in the response's
 * error, not as exceptions; an HTTP status such as 404 is an answer and sets no error.
 */
#include "engine/io/Http.h"

#include "engine/core/Jobs.h"

#include <curl/curl.h>

#include <fmt/format.h>

#include <cmath>
#include <mutex>
#include <strings.h>

namespace io {

namespace {

// curl's global set-up has to come before the first handle. SendNow may run on several threads at
// once, and call_once makes the others wait until the first has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    HttpResponse* response;
    uint64_t limit;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // curl passes on the body already inflated, so the limit holds for the unpacked size. A body
    // of exactly `limit` bytes still passes.
    if (t->response->body.size() + n > t->limit) {
        // For a short count curl reports only a write error. The flag lets SendNow name the real
        // cause, which is why it is tested before the result code.
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    t->response->body.append(data, n);
    return n;
}

// curl calls this once per header line, without a terminating zero. Ignored lines must return the
// full count too, or curl would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // A new status line starts the headers of a redirected or continued answer.
    if (line.starts_with("HTTP/")) {
        t->response->headers.clear();
        return n;
    }
    // Only the first colon splits, so a value may contain more of them. The blank line that ends
    // the headers has none and is passed over.
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    t->response->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return n;
}

// Frees everything on each way out of SendNow; the three curl calls accept null. The header list
// and the form must live until the transfer is over, because curl uses them without a copy.
struct Handles {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    ~Handles() {
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
    }
};

} // namespace

std::string HttpResponse::Header(std::string_view name) const {
    // Names match without regard to case, and the first match wins. Comparing the lengths first
    // keeps a name from matching a longer one that starts with it. A missing header gives the same
    // empty text as an empty one.
    for (auto& [k, v] : headers)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return {};
}

HttpResponse Http::SendNow(const HttpRequest& request) {
    GlobalInit();
    HttpResponse response;
    Handles h;
    if (!h.curl) {
        response.error = "the HTTP client cannot start";
        return response;
    }
    CURL* c = h.curl;
    Transfer transfer{&response, request.maxResponseBytes};
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own, so an answer cannot send curl on to a file or another
    // scheme.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which does not go together with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curlError);
    // Rounded up and never below 1 ms, because curl takes 0 as no limit at all: 0 seconds gives 1
    // and 2.5 gives 2500. The limit spans the whole transfer, redirects included.
    long timeoutMs = long(std::ceil(std::max(0.001, request.timeoutSeconds) * 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""); // whatever the library can inflate
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);

    for (auto& [name, value] : request.headers) {
        // A line break inside would start a header of the caller's choosing.
        if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
            response.error = fmt::format("the request header {} is malformed", name);
            return response;
        }
        // curl_slist_append copies the text, so the temporary string may go.
        h.headers = curl_slist_append(h.headers, fmt::format("{}: {}", name, value).c_str());
    }
    // Without this, curl holds a large body back for a second waiting for "100 Continue".
    h.headers = curl_slist_append(h.headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);

    // Form parts take precedence: when there are any, request.body is not sent.
    if (!request.form.empty()) {
        h.mime = curl_mime_init(c);
        for (auto& part : request.form) {
            curl_mimepart* p = curl_mime_addpart(h.mime);
            curl_mime_name(p, part.name.c_str());
            if (!part.filePath.empty()) {
                if (curl_mime_filedata(p, part.filePath.c_str()) != CURLE_OK) {
                    response.error = fmt::format("cannot read {} for the upload", part.filePath);
                    return response;
                }
            } else {
                curl_mime_data(p, part.data.data(), part.data.size());
            }
            // Comes after curl_mime_filedata, which sets the file's own base name; a name given in
            // the part replaces it.
            if (!part.filename.empty()) curl_mime_filename(p, part.filename.c_str());
            if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, h.mime);
        if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        // Besides sending HEAD, this tells curl not to wait for a body, whatever length the
        // headers announce.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        // Other methods, PUT and DELETE among them, go out as a POST with the method word
        // replaced. curl does not copy the body, so it must stay unchanged until the transfer
        // ends, and the explicit size lets it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        if (request.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (transfer.tooLarge) {
        response.error = fmt::format("the answer is larger than {} bytes", request.maxResponseBytes);
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        response.error = fmt::format("no answer within {} seconds", request.timeoutSeconds);
    } else if (rc != CURLE_OK) {
        // curl may leave its buffer empty; the general text for the code then stands in.
        response.error = curlError[0] ? curlError : curl_easy_strerror(rc);
    }
    // A failed transfer keeps neither status nor body, so a partial answer cannot pass for a whole
    // one.
    response.status = response.error.empty() ? int(status) : 0;
    if (!response.error.empty()) response.body.clear();
    return response;
}

Task<HttpResponse> Http::Send(HttpRequest request) {
    // The job owns the request, so the caller's strings need not outlive the call.
    co_return co_await Jobs::Run([request = std::move(request)] { return SendNow(request); });
}

Task<HttpResponse> Http::Get(std::string url, HttpHeaders headers) {
    HttpRequest r;
    r.url = std::move(url);
    r.headers = std::move(headers);
    return Send(std::move(r));
}

Task<HttpResponse> Http::Post(std::string url, std::string body, std::string contentType, HttpHeaders headers) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers = std::move(headers);
    // With an empty contentType and no such header from the caller, curl adds its own default for
    // posts, application/x-www-form-urlencoded.
    if (!contentType.empty()) r.headers.emplace_back("Content-Type", std::move(contentType));
    return Send(std::move(r));
}

Task<HttpResponse> Http::Put(std::string url, std::string body, std::string contentType, HttpHeaders headers) {
    HttpRequest r;
    r.method = "PUT";
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers = std::move(headers);
    if (!contentType.empty()) r.headers.emplace_back("Content-Type", std::move(contentType));
    return Send(std::move(r));
}

// Escapes "/" as well, so the text stays one path segment: "a b/c" becomes "a%20b%2Fc". Letters
// outside ASCII are escaped byte by byte, so "é" in UTF-8 gives "%C3%A9".
std::string Http::EscapeSegment(std::string_view segment) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : segment) {
        bool unreserved = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        if (unreserved || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out.push_back(char(ch));
        } else {
            out.push_back('%');
            out.push_back(HEX[ch >> 4]);
            out.push_back(HEX[ch & 15]);
        }
    }
    return out;
}

} // namespace io
