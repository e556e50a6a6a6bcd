/*
 * Loads each bench plug-in library once, opens an instance, prepares it for processing and sets
 * the BenchBands settings through its normalised parameters. Band b's gain is parameter gainParam1
 * + b and its bandwidth is octavesParam1 + b.
 */
#include "BenchPlugins.h"

#include <map>
#include <string>
#include <vector>

#include "BenchBanks.h"

const BenchPlugin kBenchPlugins[3] = {
    {"kettleby", FERN_KETTLEBY_FILE, "kettleby", 1, 18},
    {"tonarium", FERN_TONARIUM_FILE, "tonarium", 1, 109},
    {"harmonard", FERN_HARMONARD_FILE, "harmonard", 1, 18},
};

std::unique_ptr<vsthost::VstInstance> OpenBenchPlugin(const BenchPlugin& plugin, int blockFrames) {
  std::string error;
  // The cache is keyed by file path and lives for the run; a failed load leaves a null entry,
  // which is retried on the next call.
  static std::map<std::string, std::shared_ptr<vsthost::VstLibrary>> libraries;
  std::shared_ptr<vsthost::VstLibrary>& library = libraries[plugin.file];
  if (!library) library = vsthost::VstLibrary::Load(plugin.file, &error);
  if (!library) return nullptr;
  std::unique_ptr<vsthost::VstInstance> instance =
      vsthost::VstInstance::Create(library, vsthost::EntryPoint::VSTPluginMain, {}, &error);
  // A failed Create returns null, and the error text is not passed on.
  if (!instance) return instance;
  instance->Open();
  instance->SetSampleRate(kBenchRate);
  instance->SetBlockSize(blockFrames);
  instance->SetMains(true);
  const std::vector<BandSetting> bands = BenchBands(plugin.shape);
  for (int band = 0; band < static_cast<int>(bands.size()); ++band) {
    // Gain -12..+12 dB maps to 0..1, so +6 dB gives 0.75; octaves 0.1..4 map to 0..1, so 1.25
    // gives about 0.295.
    instance->SetParameter(plugin.gainParam1 + band, static_cast<float>((bands[band].gain + 12.0) / 24.0));
    instance->SetParameter(plugin.octavesParam1 + band, static_cast<float>((bands[band].octaves - 0.1) / 3.9));
  }
  return instance;
}
