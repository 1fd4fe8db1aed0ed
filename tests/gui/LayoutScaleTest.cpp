// How a desktop font larger than usual grows the program's font and its
// written layout.

#include <gtest/gtest.h>

#include <QRect>

#include "LayoutScale.h"

namespace mivo::test {
namespace {

// The scale is the process's; each case puts back the one the run began with.
class LayoutScaleTest : public ::testing::Test {
protected:
    void TearDown() override { setLayoutScale(m_saved); }

private:
    double m_saved = layoutScale();
};

TEST_F(LayoutScaleTest, OnlyAFontLargerThanUsualGrowsTheLayoutInWholePixelsOfText) {
    struct Case {
        double desktopPixels;  // 96 dots per inch: points * 4 / 3
        int fontPixels;        // the program's font, 11 at the written layout
    };
    const Case cases[] = {
        {0, 11},             // no font known
        {12, 11},            // 9 points
        {13 + 1.0 / 3, 11},  // 10 points
        {14 + 2.0 / 3, 11},  // 11 points, the largest usual
        {16, 12},            // 12 points
        {21 + 1.0 / 3, 16},  // 16 points
        {29 + 1.0 / 3, 22},  // 22 points: twice the usual
    };
    for (const Case& c : cases) {
        setLayoutScale(layoutScaleForDesktopFont(c.desktopPixels));
        EXPECT_EQ(scaled(kLayoutFontPixels), c.fontPixels) << c.desktopPixels;
    }
}

TEST_F(LayoutScaleTest, ControlsApartStayApartAndControlsThatMeetStillMeet) {
    for (const double factor : {1.0, 12.0 / 11, 16.0 / 11, 2.0}) {
        setLayoutScale(factor);
        // "Check now!" and the options button beside it, 4 pixels apart;
        // two rows of edits that touch.
        const QRect left = scaled(QRect(38, 25, 70, 28));
        const QRect right = scaled(QRect(112, 25, 94, 28));
        EXPECT_GT(right.left(), left.right() + 1) << factor;
        const QRect upper = scaled(QRect(18, 18, 85, 23));
        const QRect lower = scaled(QRect(18, 41, 85, 23));
        EXPECT_EQ(upper.bottom() + 1, lower.top()) << factor;
        EXPECT_EQ(unscaled(scaled(159)), 159) << factor;
    }
}

}  // namespace
}  // namespace mivo::test
