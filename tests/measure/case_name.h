#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zek::measure::test {

// Names each case of a parameterised test by the `name` field of its parameter.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

}  // namespace zek::measure::test
