#pragma once
// The analytics queue file (Platform::k_analyticsQueueName): one event a line,
//   {"token":"<event token>","time":"YYYY-MM-DDTHH:MM:SS.fffffffZ"}
// appended by Platform::TrackAnalyticsEvent and cut from the front by the AnalyticsUploader.
//
// The file stays bounded: an append that would take it past k_maxBytes first drops the oldest
// events (logged), and a reader finding it larger (written by something else) keeps only its
// newest whole lines. A line of any other shape is never sent.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/platform/FileSystem.h"

namespace gf::AnalyticsQueue {

// About a thousand events; a player earns one per rank-up, so only a long-unreachable endpoint fills it.
inline constexpr size_t k_maxBytes = size_t{64} << 10;

// The queue line (newline included) of one event.
std::string EventLine(std::string_view token, std::string_view utcTime);
// Whether `line` (without its newline) is exactly an event line: the two keys in that order, a JSON
// string token without control characters, and a UTC time of the form above.
bool IsEventLine(std::string_view line);

// Appends `line` to the queue at `path`, dropping the oldest events first when the queue would pass
// k_maxBytes. On failure the queue is as it was.
FileResult Append(FileSystem& files, const std::string& path, std::string_view line);
// The queue's content, at most k_maxBytes of its newest whole lines: a larger file is rewritten
// to them first (logged). Missing reads as Ok and empty.
FileRead Read(FileSystem& files, const std::string& path);

}  // namespace gf::AnalyticsQueue
