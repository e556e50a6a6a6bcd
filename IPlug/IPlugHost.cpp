// Host identification from the host's product text.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "DebugTrace.h"
#include "IPlugBase.h"

namespace {

// Pairs a lower-case product word with its host number.
struct HostWord {
  const char* word;
  int host;
};

// Searched in this order; the first word found wins.
constexpr HostWord kHostTable[] = {
    {"cubase", kHostCubase},
    {"reaper", kHostReaper},
    {"nuendo", kHostNuendo},
    {"cakewalk", kHostCakewalk},
    {"samplitude", kHostSamplitude},
    {"fruity", kHostFruity},
    {"live", kHostLive},
    {"melodyne", kHostMelodyne},
    {"vstmanlib", kHostVstManLib},
    {"aulab", kHostAULab},
    {"forte", kHostForte},
    {"chainer", kHostChainer},
    {"audition", kHostAudition},
    {"orion", kHostOrion},
    {"sawstudio", kHostSAWStudio},
    {"logic", kHostLogic},
    {"digital", kHostDigital},
};

}  // namespace

// Searches a lower-cased copy, so matching ignores case; a null product searches an empty text and
// gives kHostUnknown. Order decides, so a text holding both "cubase" and "nuendo" answers
// kHostCubase.
int IPlugBase::IdentifyHost(const char* product) {
  std::string lower = product ? product : "";
  // The cast keeps tolower defined for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const HostWord& entry : kHostTable) {
    if (lower.find(entry.word) != std::string::npos) return entry.host;
  }
  return kHostUnknown;
}

void IPlugBase::SetHost(const char* product, int version) {
  mHost = IdentifyHost(product);
  mHostVersion = version;
  char versionText[32];
  // E.g. version 0x00020300 is traced as "v2.03".
  std::snprintf(versionText, sizeof versionText, "v%d.%02d", version >> 16, (version >> 8) & 0xFF);
  TRACE_POINT("IPlugBase::SetHost", "host_%sknown:%s:%s", mHost == kHostUnknown ? "un" : "",
              product ? product : "", versionText);
}
