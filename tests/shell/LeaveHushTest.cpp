// Whether a focus-out is a person leaving a control, told per form: a form being left by its way
// out, whose window changes state, or that is gone hears no leave of its controls; the focus
// leaving another form's control at the same moment is a leave all the same.
#include "support/ShellFixture.h"

#include "shell/FormParts.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvi::test {
namespace {

// Two boxes, and each leave the form's filter hears noted with whether it was a person's.
template <const char* Name>
class TwoBoxes : public shell::FormBase {
public:
    static constexpr const char* kName = Name;
    TwoBoxes() : FormBase(kName) {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
    }
    QLineEdit* first;
    QLineEdit* second;
    std::vector<bool> heard;
    // Runs once as the first box is left, before the leave is judged (as a rule that opens a form
    // moves the focus through that form first).
    std::function<void()> whileFirstIsLeft;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && (watched == first || watched == second)) {
            if (watched == first && whileFirstIsLeft)
                std::exchange(whileFirstIsLeft, {})();
            heard.push_back(shell::IsUserLeave(watched, event));
        }
        return FormBase::eventFilter(watched, event);
    }
};

constexpr char kHushedName[] = "WCALLADA";
constexpr char kHeardName[] = "WOIDA";

class LeaveHush : public ShellTest {};

TEST_F(LeaveHush, AHushedFormsControlsAreNotLeftAndAnotherFormsAre) {
    auto* hushed = shell::OpenForm<TwoBoxes<kHushedName>>();
    auto* heard = shell::OpenForm<TwoBoxes<kHeardName>>();
    ASSERT_NE(hushed, nullptr);
    ASSERT_NE(heard, nullptr);
    const auto leaveBoth = [&] {
        hushed->first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        hushed->second->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        heard->first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        heard->second->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    for (const bool hush : {false, true}) {
        SCOPED_TRACE(hush ? "hushed" : "heard");
        hushed->heard.clear();
        heard->heard.clear();
        shell::HushLeaves(hushed, hush);
        leaveBoth();
        // The hushed form's first box is left to its second, that one to the other form.
        EXPECT_EQ(hushed->heard, (std::vector<bool>{!hush, !hush}));
        ASSERT_FALSE(heard->heard.empty());
        EXPECT_EQ(heard->heard, std::vector<bool>(heard->heard.size(), true));
    }
    shell::HushLeaves(hushed, false);
    hushed->closeForFrame();
    heard->closeForFrame();
}

// A leave is told by the control left, however many other controls are left while it is being
// delivered.
TEST_F(LeaveHush, ALeaveIsToldByItsControlWhateverIsLeftMeanwhile) {
    auto* hushed = shell::OpenForm<TwoBoxes<kHushedName>>();
    auto* heard = shell::OpenForm<TwoBoxes<kHeardName>>();
    ASSERT_NE(hushed, nullptr);
    ASSERT_NE(heard, nullptr);
    hushed->first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    hushed->heard.clear();
    heard->heard.clear();
    shell::HushLeaves(hushed, true);
    hushed->whileFirstIsLeft = [&] {
        for (int i = 0; i < 12; ++i) {
            heard->first->setFocus(Qt::TabFocusReason);
            heard->second->setFocus(Qt::TabFocusReason);
        }
    };
    hushed->second->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(hushed->heard.empty());
    EXPECT_EQ(hushed->heard, std::vector<bool>(hushed->heard.size(), false));
    ASSERT_FALSE(heard->heard.empty());
    EXPECT_EQ(heard->heard, std::vector<bool>(heard->heard.size(), true));
    shell::HushLeaves(hushed, false);
    hushed->closeForFrame();
    heard->closeForFrame();
}

}  // namespace
}  // namespace tarvi::test
