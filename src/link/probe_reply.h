#pragma once
// The probe that asks a port whether the thermometer is behind it, and how its reply is
// judged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zek::link {

// The trigger without its NUL.
inline constexpr std::array<std::uint8_t, 2> kProbeCommand{'>', 'T'};
// Only this many bytes of a reply are waited for and looked at.
inline constexpr std::uint16_t kProbeReplyLength = 20;
inline constexpr std::uint32_t kProbeTimeoutMs = 2000;
// Labels that mark a reply as the thermometer's; case-sensitive ("TIME", not "Time:").
inline constexpr std::array<std::string_view, 10> kAcceptedReplyLabels{
    "T1=", "T2=", "T3=", "T4=", "T5=", "T6=", "T7=", "T8=", "N:", "TIME"};

// True when at least one byte arrived and the reply, read as text up to its first NUL and
// at most kProbeReplyLength bytes long, holds one of the accepted labels.
bool ProbeReplyAccepted(const std::uint8_t* bytes, std::size_t count);

}  // namespace zek::link
