/*
 * Gives the road suites their parameters in one place, so each test file can add tests without
 * instantiating them again.
 */
#include "DecodeTest.h"

namespace Testing {

INSTANTIATE_TEST_SUITE_P(, EveryRoad, testing::ValuesIn(kRoads), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, RawRoad, testing::Values(Road::AsyncCPU, Road::GPU), testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, LegacyRoad, testing::Values(Road::Legacy), testing::PrintToStringParamName());

} // namespace Testing
