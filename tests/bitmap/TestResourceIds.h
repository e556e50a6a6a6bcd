// Resource ids of the test images.
#pragma once

#define TEST_PATTERN_PNG 100
#define TEST_QUADRANTS_JPG 201
#define TEST_SHORT_PNG 202
#define TEST_PROGRAM_PNG 300
