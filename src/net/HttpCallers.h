// The options of each caller of HttpGet. Callers differ only in these; keeping them in one table
// keeps a caller from mixing, say, a download without the domain test.
#pragma once

#include "net/HttpAddress.h"

#include <cstdint>

enum class HttpSink {
    Discard,  // the response is not read at all
    Memory,   // the whole body into a 1024-character buffer, from the ANSI code page
    File,     // the body streamed to a file
};

enum class HttpProgress { None, Bar, BarAndLabel };

struct HttpOptions {
    SchemeHandling scheme;
    bool bDomainTest;
    HttpSink sink;
    unsigned nChunkBytes;  // File only
    HttpProgress progress;
    bool bHandleSlots;  // a dialog's cancel path can close the request's handles
    bool bResumable;    // File only: a cut body is kept and its rest asked for (see ResumeRules.h)
};

enum class HttpCaller {
    StatisticsPing,
    UpdateConfig,
    NewExecutable,
    NoticeText,
    NoticePicture,
    HallConfig,
    HallExecutable,
};

constexpr HttpOptions OptionsFor(HttpCaller caller)
{
    using S = SchemeHandling;
    switch (caller) {
    case HttpCaller::StatisticsPing:
        return {S::Verify, false, HttpSink::Discard, 0, HttpProgress::None, false, false};
    case HttpCaller::UpdateConfig:
        return {S::None, false, HttpSink::File, 512, HttpProgress::None, false, false};
    case HttpCaller::NewExecutable:
        return {S::Skip, true, HttpSink::File, 512, HttpProgress::Bar, true, true};
    case HttpCaller::NoticeText:
        return {S::Skip, true, HttpSink::Memory, 0, HttpProgress::None, false, false};
    case HttpCaller::NoticePicture:
        return {S::Skip, true, HttpSink::File, 512, HttpProgress::None, false, false};
    case HttpCaller::HallConfig:
        return {S::Skip, false, HttpSink::File, 1024, HttpProgress::None, true, false};
    case HttpCaller::HallExecutable:
        return {S::Skip, true, HttpSink::File, 1024, HttpProgress::BarAndLabel, true, true};
    }
    return {S::Verify, true, HttpSink::Discard, 0, HttpProgress::None, false, false};
}

// The largest body each caller takes, by the kind of file it fetches (a text, a picture, a
// configuration, a program): a server cannot fill the disk with a notice picture. A response that
// announces more is refused before any byte of it is written.
inline constexpr uint32_t kMaxTextBytes = 64u * 1024;
inline constexpr uint32_t kMaxPictureBytes = 4u * 1024 * 1024;
inline constexpr uint32_t kMaxConfigurationBytes = 64u * 1024;
inline constexpr uint32_t kMaxProgramBytes = 512u * 1024 * 1024;

constexpr uint32_t MaxBodyBytesFor(HttpCaller caller)
{
    switch (caller) {
    case HttpCaller::StatisticsPing:
    case HttpCaller::NoticeText:
        return kMaxTextBytes;
    case HttpCaller::NoticePicture:
        return kMaxPictureBytes;
    case HttpCaller::UpdateConfig:
    case HttpCaller::HallConfig:
        return kMaxConfigurationBytes;
    case HttpCaller::NewExecutable:
    case HttpCaller::HallExecutable:
        return kMaxProgramBytes;
    }
    return kMaxTextBytes;
}
