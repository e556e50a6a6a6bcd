// State chunks handed to and taken from the host: magic, version, then the
// parameter block.
#include <cstdint>
#include <cstring>
#include <utility>

#include "IPlugStateHeader.h"
#include "IPlugVST.h"

VstIntPtr IPlugVST::GetStateChunk(bool bank, void* ptr) {
  if (!ptr) return 0;
  IPlugChunk& state = bank ? mBankState : mProgramState;
  state.Clear();
  bool ok = state.AppendInt32(kStateMagic) && state.AppendInt32(kStateVersion);
  if (bank) StoreCurrentPreset(nullptr);
  ok = ok && SaveState(state);
  if (!ok || state.Size() == 0) return 0;
  *static_cast<void**>(ptr) = state.Data();
  return state.Size();
}

VstIntPtr IPlugVST::SetStateChunk(bool bank, VstIntPtr size, const void* data) {
  // Nothing, nothing sensible, or memory that cannot be had: a failed load
  // that leaves the state as it was.
  if (!data || size <= 0 || size > kMaxStateChunkBytes) return 0;
  // Copied aside first: a host may hand back the buffer effGetChunk lent it.
  IPlugChunk incoming;
  if (!incoming.Append(data, static_cast<int>(size))) return 0;
  IPlugChunk& state = bank ? mBankState : mProgramState;
  state = std::move(incoming);

  int32_t version = 0;
  int position = 0;
  int32_t magic = 0;
  if (state.Read(0, &magic, sizeof magic) && magic == kStateMagic) {
    position = state.Read(4, &version, sizeof version) ? kStateHeaderBytes : -1;
  }
  int result = LoadState(state, position);
  if (!(bank && version >= kStateVersion)) StoreCurrentPreset(nullptr);
  if (result < 0) return 0;
  PushParamsToEditor();
  return 1;
}
