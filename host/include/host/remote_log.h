// Posting script errors to the development log server, once a script has
// switched it on.
#pragma once

// Formats the text (at most 16,383 characters; a longer one is cut) and
// queues it for posting. Does nothing, formatting included, while disabled.
// The post happens on the log's one worker thread; when its queue is full
// the text is dropped. Nothing is reported back.
void remoteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Off at start.
void enableRemoteLog(bool on);
