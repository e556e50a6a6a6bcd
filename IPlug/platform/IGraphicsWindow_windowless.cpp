/*
 * Builds the editor for the plug-in, handing it the library's module handle for its embedded
 * images.
 */
#include "IGraphicsWindow_windowless.h"

#include "IPlugModule.h"

std::unique_ptr<IGraphicsBase> MakeEditor(IPlugBase& plug, int width, int height, int framesPerSecond) {
  return std::make_unique<IGraphicsWindow>(plug, width, height, framesPerSecond, IPlugModuleHandle());
}
