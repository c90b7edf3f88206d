#pragma once
// The trace log in tests: read back, and a fixture that starts each test with an
// empty log and gives the trace level back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "geometry/Settings.h"
#include "platform/TextFile.h"

// The trace log written so far ("" when there is none).
inline std::string ReadTraceLog()
{
    std::string bytes;
    ReadFileBytes(GetTraceLogPath(), bytes);
    return bytes;
}

class CTraceLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_level = DebugLevel;
        DeleteTraceLog();
    }
    void TearDown() override { DebugLevel = m_level; }
    int m_level = 0;
};
