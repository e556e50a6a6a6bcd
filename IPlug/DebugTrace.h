// Trace points of the plug-in core and the VST shell. In the shipped build they
// discard everything; a development build (FERN_TRACE) writes them to stderr, or
// to the file named by FERN_TRACE_FILE.
#pragma once

#if defined(__GNUC__)
#define IPLUG_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define IPLUG_PRINTF_FORMAT(fmt, args)
#endif

void DebugTrace(const char* function, int line, const char* format, ...) IPLUG_PRINTF_FORMAT(3, 4);

// Local time for the trace header, e.g. "20240131 09:05 WEST". One process-wide
// buffer: call only while instance creation is serialized.
const char* TraceTimestamp();

#define TRACE_POINT(function, ...) DebugTrace(function, __LINE__, __VA_ARGS__)
