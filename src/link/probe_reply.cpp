/*
 * Judges a probe reply by looking for an accepted label anywhere in its text.
 */
#include "link/probe_reply.h"

#include <algorithm>

namespace zek::link {

bool ProbeReplyAccepted(const std::uint8_t* bytes, std::size_t count) {
    std::string_view reply(reinterpret_cast<const char*>(bytes),
                           std::min<std::size_t>(count, kProbeReplyLength));
    // Without a NUL, find() returns npos and substr() keeps the whole reply.
    reply = reply.substr(0, reply.find('\0'));
    return std::any_of(
        kAcceptedReplyLabels.begin(), kAcceptedReplyLabels.end(),
        [reply](std::string_view label) { return reply.find(label) != std::string_view::npos; });
}

}  // namespace zek::link
