// The form of the points word after a count: the Polish rule (which the English texts
// satisfy as well), and the Russian and Ukrainian and the Czech ones.
#include <gtest/gtest.h>

#include "CountForm.h"

namespace {

// Checks CountForm against tables of counts for three plural rules, then checks which rule
// CountRuleOfLanguage picks for a language code. The first table calls CountForm without a rule
// and expects the Polish forms; the second passes the rule explicitly and compares two rules on
// the same counts.
struct TCountRow {
    int64_t count;
    TCountForm form;
};

}  // namespace

TEST(CountForm, PolishPluralRule) {
    // One is for 1 alone, so 21 is Other. Few needs a last digit of 2 to 4 but not an ending of 12
    // to 14: 22 and 102 are Few, 112 is Other. The sign is ignored, and INT64_MIN matters because
    // its magnitude does not fit int64_t.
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

TEST(CountForm, RussianUkrainianAndCzechRules) {
    struct TRuleRow {
        int64_t count;
        TCountForm eastSlavic, czech;
    };
    using F = TCountForm;
    // East Slavic looks at the ending, so 21 and 101 are One while 11 and 111 are not. Czech looks
    // at the whole number, so only 2 to 4 are Few and 22 is Other.
    const TRuleRow rows[] = {
        {0, F::Zero, F::Zero},    {1, F::One, F::One},       {2, F::Few, F::Few},
        {4, F::Few, F::Few},      {5, F::Other, F::Other},   {11, F::Other, F::Other},
        {12, F::Other, F::Other}, {21, F::One, F::Other},    {22, F::Few, F::Other},
        {24, F::Few, F::Other},   {31, F::One, F::Other},    {64, F::Few, F::Other},
        {101, F::One, F::Other},  {111, F::Other, F::Other}, {-21, F::One, F::Other},
    };
    for (const TRuleRow& row : rows) {
        EXPECT_EQ(CountForm(row.count, TCountRule::EastSlavic), row.eastSlavic) << row.count;
        EXPECT_EQ(CountForm(row.count, TCountRule::Czech), row.czech) << row.count;
    }
    EXPECT_EQ(CountRuleOfLanguage("ru"), TCountRule::EastSlavic);
    EXPECT_EQ(CountRuleOfLanguage("uk"), TCountRule::EastSlavic);
    EXPECT_EQ(CountRuleOfLanguage("cs"), TCountRule::Czech);
    // Polish is also the fallback for codes without a rule of their own.
    for (const char* code : {"pl", "en", "de", "pt_BR", "ja", "zh_CN", ""})
        EXPECT_EQ(CountRuleOfLanguage(code), TCountRule::Polish) << code;
}
