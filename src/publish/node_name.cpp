/*
 * Reduces free text, by default the computer's host name, to lowercase ASCII letters, digits and
 * underscores.
 */
#include "publish/node_name.h"

#include <limits.h>
#include <unistd.h>

namespace zek::publish {

std::string ReducedNodeName(std::string_view text) {
    std::string name;
    // True inside a run of replaced characters, so "a--b" gives "a_b".
    bool replacing = false;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (kept) {
            name += c;
        } else if (!replacing) {
            name += '_';
        }
        replacing = !kept;
    }
    return name.empty() ? "zek6418" : name;
}

std::string DefaultNodeName() {
    // gethostname may leave a cut name unterminated; the last byte, not handed to it, stays zero.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return ReducedNodeName(host);
}

}  // namespace zek::publish
