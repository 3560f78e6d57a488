// The deliverable's version, carried in the file itself as an ELF note (owner
// "Quilder", type 1, four 32-bit numbers: major, minor, release, build), where
// the project information window reads it. Linux files have no version
// resource; a note section is kept by the linker and costs 36 bytes.
#include <cstdint>

namespace {

struct TVersionNote {
    uint32_t nameSize = 8;
    uint32_t descSize = 16;
    uint32_t type = 1;
    char name[8] = "Quilder";
    uint32_t version[4] = {QUILDER_VERSION_MAJOR, QUILDER_VERSION_MINOR, QUILDER_VERSION_RELEASE,
                           QUILDER_VERSION_BUILD};
};
static_assert(sizeof(TVersionNote) == 36);

[[gnu::used, gnu::section(".note.quilder.version"), gnu::aligned(4)]] const TVersionNote kVersionNote;

}   // namespace
