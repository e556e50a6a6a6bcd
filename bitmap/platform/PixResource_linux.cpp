// Each embedded image is one ELF note of owner "FERN" in a PT_NOTE segment of
// its library: note type = resource id, descriptor = the resource type in 8
// bytes (NUL padded) followed by the file's bytes. The module's link map
// identifies the library among the loaded objects by its dynamic section.
#include "PixResource.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <climits>
#include <cstring>

namespace {

// Compared with its terminating NUL, so a matching note's n_namesz is sizeof kOwner.
constexpr char kOwner[] = "FERN";
constexpr std::size_t kTypeBytes = 8;

struct Query {
  // Address of the module's dynamic section, matched against each loaded object's PT_DYNAMIC
  // segment.
  const void* dynamic;  // identifies the module
  unsigned id;
  const char* type;
  const unsigned char* data = nullptr;
  int size = 0;
};

// Note names and descriptors are padded to 4 bytes: a 5-byte name takes 8.
std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

bool FindInNotes(const unsigned char* p, std::size_t bytes, Query& query) {
  ElfW(Nhdr) note;
  while (bytes >= sizeof note) {
    std::memcpy(&note, p, sizeof note);
    const std::size_t name = Padded(note.n_namesz), desc = Padded(note.n_descsz);
    // A note whose padded parts run past the segment ends the search; bytes >= sizeof note here,
    // so the subtractions cannot wrap.
    if (name > bytes - sizeof note || desc > bytes - sizeof note - name) return false;
    const unsigned char* owner = p + sizeof note;
    const unsigned char* payload = owner + name;
    // A match needs the id, the owner, room for the 8 type bytes, and a payload size that fits an
    // int.
    if (note.n_type == query.id && note.n_namesz == sizeof kOwner &&
        std::memcmp(owner, kOwner, sizeof kOwner) == 0 && note.n_descsz >= kTypeBytes &&
        note.n_descsz - kTypeBytes <= INT_MAX) {
      // The extra zero byte ends a type name that fills all 8 bytes.
      char type[kTypeBytes + 1] = {};
      std::memcpy(type, payload, kTypeBytes);
      if (strcasecmp(type, query.type) == 0) {
        query.data = payload + kTypeBytes;
        query.size = static_cast<int>(note.n_descsz - kTypeBytes);
        return true;
      }
    }
    p += sizeof note + name + desc;
    bytes -= sizeof note + name + desc;
  }
  return false;
}

int VisitObject(dl_phdr_info* info, std::size_t, void* arg) {
  auto& query = *static_cast<Query*>(arg);
  bool isModule = false;
  for (int i = 0; i < info->dlpi_phnum && !isModule; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    isModule = segment.p_type == PT_DYNAMIC &&
               reinterpret_cast<const void*>(info->dlpi_addr + segment.p_vaddr) == query.dynamic;
  }
  // Returning 0 lets dl_iterate_phdr go on to the next object; 1 stops it once the module's own
  // notes were searched, found or not.
  if (!isModule) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const auto* notes = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
    if (FindInNotes(notes, segment.p_memsz, query)) break;
  }
  return 1;
}

}  // namespace

const void* PixFindResource(void* module, int id, const char* type, int* size) {
  *size = 0;
  if (!type || id <= 0 || id > 0xFFFF) return nullptr;
  // A null module means the main program, whose handle is closed again once its link map is read.
  void* handle = module ? module : dlopen(nullptr, RTLD_LAZY);
  link_map* map = nullptr;
  const bool found = handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_ld;
  if (!module && handle) dlclose(handle);
  if (!found) return nullptr;

  Query query{map->l_ld, static_cast<unsigned>(id), type};
  dl_iterate_phdr(VisitObject, &query);
  *size = query.size;
  return query.data;
}
