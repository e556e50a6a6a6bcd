// The trace points of the shipped libraries write nothing anywhere. With
// FERN_TRACE_FILE naming a file (ctest sets it), a host session through every
// opcode, the parameter and audio callbacks, programs and chunks creates no
// file and prints nothing. A development build (FERN_TRACE) writes its trace
// to that file instead, and still prints nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChannelBuffers.h"
#include "OutputCapture.h"
#include "PluginLibraries.h"

namespace {

using vsthost::ChannelBuffers;
using vsthost::ChunkKind;
using vsthost::VstInstance;

// One request of every opcode up to the last the dispatcher knows (but
// effClose, sent at the end, and effEditOpen, which needs a window), each
// with a record of the type it expects.
void DispatchEveryOpcode(VstInstance& plugin) {
  for (VstInt32 opcode = 0; opcode <= 80; ++opcode) {
    if (opcode == effClose || opcode == effEditOpen) continue;
    char text[512] = "receiveVstTimeInfo";
    void* holder = nullptr;
    VstEvents events{};
    VstPinProperties pin{};
    VstSpeakerArrangement arrangement{};
    arrangement.numChannels = 2;
    MidiKeyName key{};
    VstIntPtr value = 0;
    void* ptr = nullptr;
    switch (opcode) {
      case effEditGetRect: case effGetChunk: ptr = &holder; break;
      case effSetChunk: continue;  // below, with a real state
      case effProcessEvents: ptr = &events; break;
      case effGetInputProperties: case effGetOutputProperties: ptr = &pin; break;
      case effSetSpeakerArrangement:
        value = reinterpret_cast<VstIntPtr>(&arrangement);
        ptr = &arrangement;
        break;
      case effGetSpeakerArrangement:
        value = reinterpret_cast<VstIntPtr>(&holder);
        ptr = &holder;
        break;
      case effGetMidiKeyName: ptr = &key; break;
      case effSetProgram: value = 1; break;
      case effSetBlockSize: value = 256; break;
      case effMainsChanged: value = 1; break;
      default: ptr = text; break;
    }
    plugin.Dispatch(opcode, opcode == effVendorSpecific ? effGetParamDisplay : 0, value, ptr,
                    opcode == effSetSampleRate ? 48000.0f : 0.5f);
  }
}

void DriveSession(const PluginLibrary& library) {
  std::unique_ptr<VstInstance> plugin = OpenPlugin(library, vsthost::EntryPoint::Main, {"REAPER", "Cockos", 60200});
  if (!plugin) return;
  plugin->Open();
  DispatchEveryOpcode(*plugin);
  for (int i = 0; i < plugin->NumParams(); ++i) {
    plugin->SetParameter(i, plugin->GetParameter(i));
    plugin->ParamDisplay(i);
  }
  for (int p = 0; p < plugin->NumPrograms(); ++p) plugin->SetProgram(p);
  plugin->SetProgramName("traced");
  std::vector<uint8_t> state = plugin->GetChunk(ChunkKind::kBank);
  plugin->SetChunk(ChunkKind::kBank, state);
  plugin->SetChunk(ChunkKind::kProgram, std::vector<uint8_t>(state.begin(), state.begin() + 16));
  ChannelBuffers<float> in(2, 256), out(2, 256);
  ChannelBuffers<double> inD(2, 256), outD(2, 256);
  plugin->ProcessReplacing(in.Pointers(), out.Pointers(), 256);
  plugin->ProcessAccumulating(in.Pointers(), out.Pointers(), 256);
  plugin->ProcessDoubleReplacing(inD.Pointers(), outD.Pointers(), 256);
  plugin->SetMains(false);
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

TEST(TracePoints, WriteNothingInTheShippedLibraries) {
  const char* traceFile = std::getenv("FERN_TRACE_FILE");
  if (!traceFile || !*traceFile) GTEST_SKIP() << "ctest sets FERN_TRACE_FILE for this test";
  std::remove(traceFile);
  std::string printed;
  {
    OutputCapture capture(std::string(traceFile) + ".printed");
    for (const PluginLibrary& library : PluginLibraries()) DriveSession(library);
    printed = capture.Finish();
  }
  EXPECT_EQ(printed, "");
#ifdef FERN_TRACE_BUILD
  ASSERT_TRUE(Exists(traceFile)) << traceFile;
  std::ifstream file(traceFile);
  const std::string trace((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("IPlugVST::VSTDispatcher"), std::string::npos);
  EXPECT_NE(trace.find("host_known:REAPER:v6.02"), std::string::npos);
#else
  EXPECT_FALSE(Exists(traceFile)) << traceFile;
#endif
}

}  // namespace
