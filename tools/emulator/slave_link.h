#pragma once
// A stable name for the emulated port. Pseudo-terminal numbers change from run to run (and
// when the device comes back after vanishing); tests name this link in ZEK6418_PORTS instead.

#include <string>
#include <utility>

namespace zek::emu {

class SlaveLink {
public:
    // An empty path means no link is kept.
    explicit SlaveLink(std::string path) : path_(std::move(path)) {}
    ~SlaveLink() { Remove(); }
    SlaveLink(const SlaveLink&) = delete;
    SlaveLink& operator=(const SlaveLink&) = delete;

    // Makes the link point to `target`, replacing whatever stood there in one step, so a
    // reader never finds the name missing or half made.
    bool PointTo(const std::string& target, std::string& error);

    // Removes the link if it is still ours (points where we last pointed it).
    void Remove();

private:
    std::string path_;
    std::string target_;
};

}  // namespace zek::emu
