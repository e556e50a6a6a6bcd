// Presets and the parameter block: every value as a little-endian double,
// in index order.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DebugTrace.h"
#include "IGraphics.h"
#include "IPlugBase.h"
#include "IPlugText.h"

// The lock is recursive, so callers already holding it may call this. It stops at the first append
// that fails and answers false, which can leave a partial block in the chunk.
bool IPlugBase::AppendParams(IPlugChunk& chunk) {
  IPlugLockGuard lock(mLock);
  for (const auto& param : mParams) {
    if (!chunk.AppendDouble(param->PlainValue())) return false;
  }
  return true;
}

// Reads one double per parameter from startPos on and answers the position after the last one. For
// example, 34 parameters from position 8 answer 280. After a failed read the answer is -1 and the
// loop ends.
int IPlugBase::UnserializeParams(const IPlugChunk& chunk, int startPos) {
  IPlugLockGuard lock(mLock);
  int pos = startPos;
  for (int i = 0; i < ParamCount() && pos >= 0; ++i) {
    IPlugParam* param = mParams[i].get();
    TRACE_POINT("IPlugBase::UnserializeParams", "%d %s", i, param->Name());
    double v = 0.0;
    if (!chunk.Read(pos, &v, sizeof v)) {
      pos = -1;
      // The parameter whose read failed is set to 0.0, clamped into its range. Later parameters
      // keep their values.
      v = 0.0;
    } else {
      pos += static_cast<int>(sizeof v);
    }
    // A NaN would silence the plug-in for as long as it stays loaded.
    if (!std::isnan(v)) param->SetClampedValue(v);
  }
  // Listeners are told even when nothing was read.
  NotifyAllParamsChanged();
  return pos;
}

void IPlugBase::AddFallbackPreset() {
  // Runs only when no preset exists; the current values become the single preset "Default".
  if (!mPresets.empty()) return;
  auto preset = std::make_unique<IPlugPreset>();
  preset->initialized = true;
  CopyText(preset->name, "Default");
  AppendParams(preset->state);
  mPresets.push_back(std::move(preset));
}

void IPlugBase::NextUserPresetName(char* out) const {
  int count = 0;
  for (const auto& preset : mPresets) {
    // Any name containing the phrase counts: with two such names the next one is "user preset 3".
    if (std::strstr(preset->name, "user preset")) ++count;
  }
  std::snprintf(out, IPlugPreset::kNameSize, "%s %d", "user preset", count + 1);
}

bool IPlugBase::SelectPreset(int idx) {
  // The index is checked before the lock is taken.
  if (idx < 0 || idx >= PresetCount()) return false;
  IPlugLockGuard lock(mLock);
  IPlugPreset& preset = *mPresets[idx];
  bool ok;
  // A preset never used before is not loaded. It takes a user name and the current values instead.
  if (!preset.initialized) {
    preset.initialized = true;
    NextUserPresetName(preset.name);
    ok = AppendParams(preset.state);
  } else {
    // A result of 0 or -1 counts as failure, even though some parameters may already have changed.
    ok = UnserializeParams(preset.state, 0) > 0;
  }
  // Only a successful selection moves the current index and refreshes the editor.
  if (ok) {
    mCurrentPreset = idx;
    PushParamsToEditor();
  }
  return ok;
}

void IPlugBase::StoreCurrentPreset(const char* name) {
  if (mCurrentPreset < 0 || mCurrentPreset >= PresetCount()) return;
  IPlugLockGuard lock(mLock);
  IPlugPreset& preset = *mPresets[mCurrentPreset];
  // The preset's old state is discarded and replaced with the current values. A null or empty name
  // keeps the old name.
  preset.state.Clear();
  AppendParams(preset.state);
  // Longer names are cut at 255 characters.
  if (name && *name) CopyText(preset.name, name);
}

const char* IPlugBase::PresetName(int idx) const {
  // Out-of-range indices give the empty name.
  return idx >= 0 && idx < PresetCount() ? mPresets[idx]->name : "";
}

void IPlugBase::PushParamsToEditor() {
  if (!mEditor) return;
  mEditor->SetAllParamsFromPlug();
}
