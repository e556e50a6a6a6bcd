// A parameter change recomputes only what it moved: whatever a host does, a
// full recompute afterwards (a reset at the same rate) must change no band.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Harmonard.h"
#include "Kettleby.h"
#include "StateBytes.h"
#include "Tonarium.h"

namespace {

template <class Plug>
struct Host {
  Host() : plug(new Plug(nullptr)), effect(plug->Effect()) {}
  ~Host() { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f); }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Every band's coefficients on both channels, as bits.
  std::vector<uint32_t> Coefficients() const {
    std::vector<uint32_t> bits;
    const auto& bank = plug->Path().Sections();
    for (int ch = 0; ch < bank.Channels(); ++ch) {
      for (int band = 0; band < bank.Bands(); ++band) {
        const auto s = bank.SectionAt(band, ch);
        const float row[5] = {s.b0, s.b1, s.b2, s.a1, s.a2};
        uint32_t raw[5];
        std::memcpy(raw, row, sizeof raw);
        bits.insert(bits.end(), raw, raw + 5);
      }
    }
    return bits;
  }

  // A reset at the current rate recomputes every band from the parameters.
  void ExpectAsAFullRecompute(const char* after) {
    const std::vector<uint32_t> before = Coefficients();
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(plug->SampleRate()));
    EXPECT_EQ(Coefficients(), before) << after;
  }

  Plug* plug;  // deleted by effClose
  AEffect* effect;
};

template <class Plug>
void ExpectChangesLeaveNoBandStale() {
  Host<Plug> host;
  AEffect* effect = host.effect;
  const int params = host.plug->ParamCount();
  // Before effOpen, the first change computes every band.
  effect->setParameter(effect, 2, 0.9f);
  host.ExpectAsAFullRecompute("a change before effOpen");
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);

  // A rate set without a reset: the next change computes every band at it.
  host.plug->ChangeSampleRate(96000.0);
  effect->setParameter(effect, 1, 0.25f);
  host.ExpectAsAFullRecompute("a change after a rate set without a reset");

  std::mt19937 random(14);
  std::uniform_real_distribution<float> normalized(0.0f, 1.0f);
  std::uniform_real_distribution<double> beyond(-2.0, 3.0);
  for (int step = 0; step < 60; ++step) {
    switch (random() % 4) {
      case 0:
        for (int k = 0; k < 5; ++k) effect->setParameter(effect, static_cast<VstInt32>(random() % params), normalized(random));
        break;
      case 1: {
        // Values in and out of range, as a state may hold them.
        std::vector<double> values;
        for (int i = 0; i < params; ++i) {
          const IPlugParam* p = host.plug->Param(i);
          values.push_back(p->Minimum() + (p->Maximum() - p->Minimum()) * beyond(random));
        }
        const std::vector<uint8_t> state = StateBlock(values, true);
        effect->dispatcher(effect, effSetChunk, 1, static_cast<VstIntPtr>(state.size()),
                           const_cast<uint8_t*>(state.data()), 0.0f);
        break;
      }
      case 2:
        effect->dispatcher(effect, effSetProgram, 0, static_cast<VstIntPtr>(random() % 6), nullptr, 0.0f);
        break;
      default: {
        static constexpr float kRates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f};
        effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, kRates[random() % 4]);
        break;
      }
    }
    host.ExpectAsAFullRecompute(("step " + std::to_string(step)).c_str());
  }
}

TEST(SectionsAfterChanges, NoBandIsLeftStaleInAnyPlugin) {
  ExpectChangesLeaveNoBandStale<Kettleby>();
  ExpectChangesLeaveNoBandStale<Tonarium>();
  ExpectChangesLeaveNoBandStale<Harmonard>();
}

}  // namespace
