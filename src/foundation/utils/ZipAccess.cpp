/*
 * Answers every request as for an absent archive: Open gives null and a reason, Has gives false
 * and Read throws IoError.
 */
#include "foundation/utils/ZipAccess.h"

#include "foundation/utils/Utils.h"

class ZipReader {};

namespace zipaccess {

std::shared_ptr<ZipReader> Open(const std::string& path, std::string* error) {
    if (error) *error = "zip archives cannot be read yet: " + path;
    return nullptr;
}
bool Has(const ZipReader&, const std::string&) { return false; }
std::string Read(const ZipReader&, const std::string& entry) { throw IoError("no zip entry " + entry); }

} // namespace zipaccess
