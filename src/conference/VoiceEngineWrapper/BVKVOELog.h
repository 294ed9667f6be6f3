#ifndef BVKVOE_LOG_H
#define BVKVOE_LOG_H

class IBVKVoiceEngineSink;

// Formats one log line of at most 1021 characters, appends CR LF and hands it to the sink's
// OnLogCallBack; nothing without a sink. Engine texts must come in as "%s" arguments.
void BVKVOELog(IBVKVoiceEngineSink* sink, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

#endif
