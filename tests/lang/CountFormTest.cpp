// The form of the points word after a count: the full Polish rule, which the English
// texts satisfy as well.
#include <gtest/gtest.h>

#include "CountForm.h"

namespace {

struct TCountRow {
    int64_t count;
    TCountForm form;
};

}  // namespace

// Few needs a last digit of 2 to 4, unless the last two digits are 12 to 14: 22 and 122 are Few,
// 12 and 1012 are Other. One is for 1 itself, so 21 and 101 are Other. The sign does not count, as
// -22 gives Few. INT64_MIN has no positive counterpart in 64 bits, so the rule must not simply
// negate it; it ends in 08 and is Other.
TEST(CountForm, PolishPluralRule) {
    const TCountRow rows[] = {
        {0, TCountForm::Zero},     {1, TCountForm::One},           {2, TCountForm::Few},
        {3, TCountForm::Few},      {4, TCountForm::Few},           {5, TCountForm::Other},
        {11, TCountForm::Other},   {12, TCountForm::Other},        {13, TCountForm::Other},
        {14, TCountForm::Other},   {20, TCountForm::Other},        {21, TCountForm::Other},
        {22, TCountForm::Few},     {23, TCountForm::Few},          {24, TCountForm::Few},
        {25, TCountForm::Other},   {32, TCountForm::Few},          {34, TCountForm::Few},
        {40, TCountForm::Other},   {62, TCountForm::Few},          {64, TCountForm::Few},
        {101, TCountForm::Other},  {102, TCountForm::Few},         {111, TCountForm::Other},
        {112, TCountForm::Other},  {114, TCountForm::Other},       {122, TCountForm::Few},
        {1012, TCountForm::Other}, {1022, TCountForm::Few},        {-1, TCountForm::One},
        {-22, TCountForm::Few},    {INT64_MIN, TCountForm::Other},
    };
    for (const TCountRow& row : rows)
        EXPECT_EQ(CountForm(row.count), row.form) << "count " << row.count;
}
