#include "HarmonardLayout.h"

#include "KettlebyLayout.h"

std::unique_ptr<IGraphicsBase> BuildHarmonardEditor(IPlugBase& plug, int meters[2]) {
  // Builds the shared tuned-bands layout on Harmonard's background, without read-outs.
  return BuildTunedBandsEditor(plug, "img/harmonardbg.png", false, meters);
}
