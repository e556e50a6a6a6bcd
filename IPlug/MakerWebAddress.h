// The maker's web page, opened by the logo area of every plug-in's editor.
#pragma once

constexpr char kMakerWebAddress[] = "https://fernhollow.audio/";
