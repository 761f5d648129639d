/*
 * Builds the page for one onboarding question and keeps it in step with the model's draft. The
 * constructor picks a text field or one or more option lists by question, and their handlers write
 * answers through updateDraft. The model's changed signal runs render, which copies the draft back
 * into the field and lists and refreshes the hint and notice. Both halves switch on the same
 * question, so the widgets one creates are the ones the other expects, and the order in which
 * lists are added is the index render uses.
 */
#include "onboarding/views/QuestionStepView.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/ColorRule.h"
#include "onboarding/views/HeroFieldStyle.h"
#include "onboarding/views/InlineNoticeView.h"
#include "onboarding/views/LegalNoticeView.h"
#include "onboarding/views/QuestionTitle.h"
#include "onboarding/views/SetupTipsToggle.h"
#include "onboarding/views/StepViewSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Turns options into rows in the same order, so a row's index is also the option's position. The
// second value is true for an option that has no sentence phrase.
template <SentenceOption E>
QList<OptionList::Item> itemsOf(const QList<E>& options) {
    QList<OptionList::Item> items;
    for (E option : options)
        items.append({sentenceLabel(option), !sentencePhrase(option).has_value()});
    return items;
}

// Gives one flag per option, in the order itemsOf builds rows, so flag n belongs to row n. With
// three options of which the second is chosen, the result is false, true, false.
template <SentenceOption E>
QList<bool> chosen(const QList<E>& options, const std::function<bool(E)>& isChosen) {
    QList<bool> flags;
    for (E option : options)
        flags.append(isChosen(option));
    return flags;
}

} // namespace

QuestionStepView::QuestionStepView(OnboardingModel* model, OnboardingQuestion question, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_question(question) {
    setObjectName(QStringLiteral("QuestionStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    const SentenceBlank blank = OnboardingQuestions::blank(question);
    m_title = new QuestionTitle(SentenceCopy::question(blank), QString(), this);
    column->addWidget(m_title);

    QPointer<OnboardingModel> weak = model;
    // The handlers' shared path into the draft. Some of the changes passed in capture the edited
    // text by reference, so updateDraft has to run them before it returns.
    const auto edit = [weak](std::function<void(OnboardingDraft&)> change) {
        if (weak)
            weak->updateDraft(change);
    };
    const auto advance = [weak] {
        if (weak)
            weak->advance();
    };

    switch (question) {
    case OnboardingQuestion::name:
    case OnboardingQuestion::workspaceName: {
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("AnswerField"));
        m_field->setAccessibleName(SentenceCopy::question(blank));
        m_field->setPlaceholderText(question == OnboardingQuestion::name ? QStringLiteral("Your name")
                                                                         : QStringLiteral("Workspace name"));
        const bool isName = question == OnboardingQuestion::name;
        // textEdited fires for typing but not for setText, so render can fill the field without
        // writing back to the draft.
        connect(m_field, &QLineEdit::textEdited, this, [edit, isName](const QString& text) {
            edit([&](OnboardingDraft& d) { (isName ? d.name : d.workspaceName) = text; });
        });
        connect(m_field, &QLineEdit::returnPressed, this, advance);
        column->addWidget(m_field);
        // Focus waits for the next turn of the event loop, after the constructor has finished.
        // Passing the field as context drops the call if the field is destroyed first.
        if (!isName)
            QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
        break;
    }
    case OnboardingQuestion::role: {
        OptionList* list = addList(itemsOf(allSentenceOptions<SignupRole>()), OptionRow::Style::single, 0);
        list->setOther(
            SentenceCopy::rolePlaceholder(),
            [edit](const QString& text) { edit([&](OnboardingDraft& d) { d.roleOther = text; }); }, advance);
        // The row index is cast straight to the enum, which holds only while allSentenceOptions
        // lists the values in order from zero. Company size, industry, client type, work, people
        // and agents depend on the same match.
        connect(list, &OptionList::pressed, this,
                [edit](int i) { edit([i](OnboardingDraft& d) { d.role = static_cast<SignupRole>(i); }); });
        break;
    }
    case OnboardingQuestion::companySize:
        connect(addList(itemsOf(allSentenceOptions<SignupCompanySize>()), OptionRow::Style::single, 0),
                &OptionList::pressed, this, [edit](int i) {
                    edit([i](OnboardingDraft& d) { d.companySize = static_cast<SignupCompanySize>(i); });
                });
        break;
    case OnboardingQuestion::industry: {
        OptionList* list =
            addList(itemsOf(allSentenceOptions<SignupIndustry>()), OptionRow::Style::single, 0);
        list->setOther(
            SentenceCopy::industryPlaceholder(),
            [edit](const QString& text) { edit([&](OnboardingDraft& d) { d.industryOther = text; }); },
            advance);
        connect(list, &OptionList::pressed, this, [edit](int i) {
            edit([i](OnboardingDraft& d) { d.industryChoice = static_cast<SignupIndustry>(i); });
        });
        break;
    }
    case OnboardingQuestion::clientType:
        connect(addList(itemsOf(allSentenceOptions<SignupClientType>()), OptionRow::Style::single, 0),
                &OptionList::pressed, this, [edit](int i) {
                    edit([i](OnboardingDraft& d) { d.clientType = static_cast<SignupClientType>(i); });
                });
        break;
    case OnboardingQuestion::useCase:
        connect(addList(itemsOf(OnboardingModel::goalOptions()), OptionRow::Style::single, 0),
                &OptionList::pressed, this, [edit](int i) {
                    // Goals are looked up by position instead of cast, so goalOptions need not
                    // follow the enum's order, provided it returns the same list here as when the
                    // rows were built.
                    edit([i](OnboardingDraft& d) { d.useCase = OnboardingModel::goalOptions().at(i); });
                });
        break;
    case OnboardingQuestion::work: {
        OptionList* list = addList(itemsOf(allSentenceOptions<SignupWork>()), OptionRow::Style::multi, 0);
        list->setOther(SentenceCopy::workOtherPlaceholder(), [edit](const QString& text) {
            edit([&](OnboardingDraft& d) { d.workOther = text; });
        });
        // A press toggles one value instead of assigning the whole answer, because several can be
        // chosen together.
        connect(list, &OptionList::pressed, this, [edit](int i) {
            edit([i](OnboardingDraft& d) { d.toggleWork(static_cast<SignupWork>(i)); });
        });
        break;
    }
    case OnboardingQuestion::people: {
        connect(addList(itemsOf(allSentenceOptions<SignupPeople>()), OptionRow::Style::multi, 0),
                &OptionList::pressed, this, [edit](int i) {
                    edit([i](OnboardingDraft& d) { d.togglePeople(static_cast<SignupPeople>(i)); });
                });
        // The heading and second list are built whatever the answer; render shows them only while
        // agents is among the chosen people. This list has to be added after the people list, as
        // render addresses them as 1 and 0.
        m_agentsHeading = plainLabel(SentenceCopy::agentsQuestion(), OrvaneFont::headline(),
                                     OrvaneColor::textPrimary(), this);
        layout()->addWidget(m_agentsHeading);
        connect(addList(itemsOf(allSentenceOptions<SignupAgent>()), OptionRow::Style::multi, 0),
                &OptionList::pressed, this, [edit](int i) {
                    edit([i](OnboardingDraft& d) { d.toggleAgent(static_cast<SignupAgent>(i)); });
                });
        break;
    }
    case OnboardingQuestion::tools: {
        // Counts the rows of the groups before, giving each list the index of its first row across
        // the page. Groups of 4 and 3 options would get 0 and 4.
        int first = 0;
        for (const SignupToolGroup& group : signupToolGroups()) {
            auto* heading = new QLabel(group.name.toUpper(), this);
            heading->setFont(OrvaneFont::eyebrow(0.06));
            heading->setStyleSheet(colorRule(OrvaneColor::textTertiary()));
            layout()->addWidget(heading);
            // The handler keeps its own copy because it runs after the loop has ended. It reads i
            // as a position within this group, not across all groups.
            const QList<SignupTool> options = group.options;
            connect(addList(itemsOf(options), OptionRow::Style::multi, first), &OptionList::pressed, this,
                    [edit, options](int i) {
                        const SignupTool tool = options.at(i);
                        edit([tool](OnboardingDraft& d) { d.toggleTool(tool); });
                    });
            first += static_cast<int>(options.size());
        }
        // Behind the Apple or a provider door the questions end the sign-up, so the account
        // step's switch and notice are asked here.
        m_doorExtras = new QWidget(this);
        auto* extras = new QVBoxLayout(m_doorExtras);
        extras->setContentsMargins(0, 8, 0, 0);
        extras->setSpacing(12);
        extras->addWidget(new SetupTipsToggle(model, m_doorExtras));
        extras->addWidget(new LegalNoticeView(model, m_doorExtras));
        layout()->addWidget(m_doorExtras);
        break;
    }
    }
    m_notice = new InlineNoticeView(this);
    column->addWidget(m_notice);
    // Connected only after the widgets exist, because render uses the title, lists and notice
    // without null checks. The direct call below then shows the current draft, since the signal
    // reports only later changes.
    connect(model, &OnboardingModel::changed, this, &QuestionStepView::render);
    render();
}

// Appends below whatever the column already holds, so the order of calls sets both the place on
// the page and the index in m_lists. The view owns the list as its parent.
OptionList* QuestionStepView::addList(QList<OptionList::Item> items, OptionRow::Style style, int firstIndex) {
    auto* list = new OptionList(std::move(items), style, firstIndex, this);
    layout()->addWidget(list);
    m_lists.append(list);
    return list;
}

// Returns at once when the model has been destroyed. It creates no widgets, so it can run again on
// each change.
void QuestionStepView::render() {
    if (!m_model)
        return;
    const OnboardingDraft& d = m_model->draft();
    const SentenceBlank blank = OnboardingQuestions::blank(m_question);
    m_title->setHelp(SentenceCopy::hint(blank, m_model->suggestedTeamKey()));
    const bool invalid = m_model->fieldError().has_value();
    if (m_field) {
        const QString& text = m_question == OnboardingQuestion::name ? d.name : d.workspaceName;
        // QLineEdit::setText moves the cursor to the end and clears the undo history, so writing
        // back an identical text would disturb someone typing in the middle.
        if (m_field->text() != text)
            m_field->setText(text);
        styleHeroField(m_field, invalid);
    }
    switch (m_question) {
    case OnboardingQuestion::role:
        // Lists that were given setOther get their free text back as the second argument; the
        // others pass an empty one.
        m_lists[0]->setSelection(
            chosen<SignupRole>(allSentenceOptions<SignupRole>(), [&d](SignupRole r) { return d.role == r; }),
            d.roleOther);
        break;
    case OnboardingQuestion::companySize:
        m_lists[0]->setSelection(
            chosen<SignupCompanySize>(allSentenceOptions<SignupCompanySize>(),
                                      [&d](SignupCompanySize r) { return d.companySize == r; }),
            {});
        break;
    case OnboardingQuestion::industry:
        m_lists[0]->setSelection(
            chosen<SignupIndustry>(allSentenceOptions<SignupIndustry>(),
                                   [&d](SignupIndustry r) { return d.industryChoice == r; }),
            d.industryOther);
        break;
    case OnboardingQuestion::clientType:
        m_lists[0]->setSelection(
            chosen<SignupClientType>(allSentenceOptions<SignupClientType>(),
                                     [&d](SignupClientType r) { return d.clientType == r; }),
            {});
        break;
    case OnboardingQuestion::useCase:
        m_lists[0]->setSelection(
            chosen<SignupGoal>(OnboardingModel::goalOptions(), [&d](SignupGoal r) { return d.useCase == r; }),
            {});
        break;
    case OnboardingQuestion::work:
        m_lists[0]->setSelection(chosen<SignupWork>(allSentenceOptions<SignupWork>(),
                                                    [&d](SignupWork r) { return d.work.contains(r); }),
                                 d.workOther);
        break;
    case OnboardingQuestion::people: {
        m_lists[0]->setSelection(chosen<SignupPeople>(allSentenceOptions<SignupPeople>(),
                                                      [&d](SignupPeople r) { return d.people.contains(r); }),
                                 {});
        m_lists[1]->setSelection(chosen<SignupAgent>(allSentenceOptions<SignupAgent>(),
                                                     [&d](SignupAgent r) { return d.agents.contains(r); }),
                                 {});
        // This only changes what is visible; render leaves d.agents untouched.
        const bool agents = d.people.contains(SignupPeople::agents);
        m_agentsHeading->setVisible(agents);
        m_lists[1]->setVisible(agents);
        break;
    }
    case OnboardingQuestion::tools: {
        // Walks the groups in the order the constructor did, so list n gets the flags of group n.
        // signupToolGroups has to give the same groups both times.
        int index = 0;
        for (const SignupToolGroup& group : signupToolGroups()) {
            m_lists[index++]->setSelection(
                chosen<SignupTool>(group.options, [&d](SignupTool t) { return d.tools.contains(t); }), {});
        }
        m_doorExtras->setVisible(m_model->mode().kind != OnboardingModel::Mode::Kind::email);
        break;
    }
    // The field was already filled before the switch, so nothing is left to do for these.
    case OnboardingQuestion::name:
    case OnboardingQuestion::workspaceName:
        break;
    }
    // One error drives both signs: the message here and the invalid style of the field above.
    // Without an error, an earlier message is hidden.
    if (const std::optional<QString>& error = m_model->fieldError())
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    else
        m_notice->hide();
}

} // namespace orvane
