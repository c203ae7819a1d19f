#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tolvar::test {

// A table row's name in the test's name: the words of `what` run together,
// each begun with a capital ("first chunk, over a file" gives
// "FirstChunkOverAFile"). Any character but an ASCII letter or digit ends a
// word and is left out.
std::string CaseName(std::string_view what);

// The name of a row that is a raw text: ASCII letters and digits stay as they
// are, other characters become words ("$1F" gives "Dollar1F", " -5" gives
// "SpaceMinus5", "y\n" gives "yNewline", "" gives "Empty").
std::string TextCaseName(std::string_view text);

// Names the rows of a TEST_P table by their `what` field.
struct NameByWhat {
    template <class Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return CaseName(info.param.what);
    }
};

} // namespace tolvar::test
