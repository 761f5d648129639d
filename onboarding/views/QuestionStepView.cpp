#include "onboarding/views/QuestionStepView.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/session/CapabilitiesStore.h"
#include "onboarding/model/OnboardingValidation.h"
#include "onboarding/views/ColorRule.h"
#include "onboarding/views/HeroFieldStyle.h"
#include "onboarding/views/LabeledField.h"
#include "onboarding/views/OnboardingMotion.h"

#include <algorithm>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setStyleSheet(colorRule(color));
    return label;
}

// Starts a model operation in its own task; the view neither keeps nor cancels it.
void run(QPointer<OnboardingModel> model, const std::function<QCoro::Task<void>(OnboardingModel*)>& work) {
    if (model)
        work(model.data());
}

template <SentenceOption E>
QList<OptionList::Item> itemsOf(const QList<E>& options) {
    QList<OptionList::Item> items;
    for (E option : options)
        items.append({sentenceLabel(option), !sentencePhrase(option).has_value()});
    return items;
}

template <SentenceOption E>
QList<bool> chosen(const QList<E>& options, const std::function<bool(E)>& isChosen) {
    QList<bool> flags;
    for (E option : options)
        flags.append(isChosen(option));
    return flags;
}

} // namespace

// ---- sentence header ----

SentenceHeaderView::SentenceHeaderView(OnboardingModel* model, QWidget* parent)
    : QLabel(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("SentenceHeader"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(false);
    // The blanks' links stay inside the header: they choose a question, nothing else.
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
        const QString prefix = QStringLiteral("orvane-onboarding://");
        if (!m_model || !link.startsWith(prefix))
            return;
        const std::optional<SentenceBlank> blank = sentenceBlankFromWire(link.mid(prefix.size()));
        if (blank && *blank != SentenceBlank::email && order(*blank) <= order(m_model->reachedBlank()))
            m_model->goToQuestion(static_cast<OnboardingQuestion>(order(*blank)));
    });
    // Arriving at the furthest blank reached: its part of the sentence comes in once. Going back
    // to an earlier answer shows the whole sentence at once.
    if (m_model && !OnboardingMotion::reduced()) {
        const std::optional<SentenceBlank> current = m_model->currentBlank();
        if (current && *current == m_model->reachedBlank()) {
            m_fading = current;
            m_progress = 0;
        }
    }
    render();
}

void SentenceHeaderView::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (m_arrived)
        return;
    m_arrived = true;
    if (!m_fading)
        return;
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(340);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        render();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QString SentenceHeaderView::linkFor(SentenceBlank blank) {
    return QStringLiteral("orvane-onboarding://") + toWire(blank);
}

QFont SentenceHeaderView::sentenceFont(int blanks) {
    if (blanks < longBlanks)
        return OrvaneFont::font(OrvaneFont::Style::title, QFont::Normal);
    // The second title size (17 against a body of 13), kept here rather than among the shared
    // text styles since only the sentence uses it.
    QFont font = OrvaneFont::font(OrvaneFont::Style::body, QFont::Normal);
    font.setPointSizeF(font.pointSizeF() * 17.0 / 13.0);
    return font;
}

namespace {

// Where a phrase may break: an address before its "@" and dots, a range never at its dash.
QString breakControlled(SentenceBlank blank, QString phrase) {
    const QChar zeroWidthSpace(0x200B);
    const QChar wordJoiner(0x2060);
    if (blank == SentenceBlank::email) {
        phrase.replace(QLatin1Char('@'), QString(zeroWidthSpace) + QLatin1Char('@'));
        phrase.replace(QLatin1Char('.'), QString(zeroWidthSpace) + QLatin1Char('.'));
    } else {
        phrase.replace(QChar(0x2013), QString(wordJoiner) + QChar(0x2013) + wordJoiner);
    }
    return phrase;
}

} // namespace

void SentenceHeaderView::render() {
    if (!m_model)
        return;
    const SentencePhrases phrases = m_model->sentence();
    const std::optional<SentenceBlank> current = m_model->currentBlank();
    SentenceBlank through = m_model->reachedBlank();
    if (current && order(*current) > order(through))
        through = *current;
    const QList<SentenceRun> runs = phrases.runs(through);
    const auto blanks = std::count_if(
        runs.begin(), runs.end(), [](const SentenceRun& run) { return run.kind != SentenceRun::Kind::text; });
    setFont(sentenceFont(int(blanks)));
    QString html;
    // Read aloud without the joiners and breaks that only steer the wrapping.
    QString spoken;
    // From the fading blank on (the text that introduces it included), every run is drawn at
    // the fade's strength.
    int blanksAdded = 0;
    double opacity = 1;
    const auto tinted = [&opacity](QColor color) {
        color.setAlphaF(color.alphaF() * opacity);
        return styleColor(color);
    };
    const auto underline = [&tinted] {
        return QStringLiteral("text-decoration:underline;text-decoration-color:%1")
            .arg(tinted(OrvaneColor::borderStrong()));
    };
    for (const SentenceRun& run : runs) {
        opacity = m_fading && blanksAdded >= order(*m_fading) ? m_progress : 1.0;
        if (run.kind != SentenceRun::Kind::text)
            ++blanksAdded;
        spoken += run.kind == SentenceRun::Kind::empty ? placeholder(*run.blank) : run.text;
        switch (run.kind) {
        case SentenceRun::Kind::text: {
            // The closing period never goes to a line of its own.
            const QString text =
                run.text == QLatin1String(".") ? QString(QChar(0x2060)) + run.text : run.text;
            html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg(tinted(OrvaneColor::textSecondary()), text.toHtmlEscaped());
            break;
        }
        case SentenceRun::Kind::filled: {
            const bool isCurrent = run.blank == current;
            const bool linked = run.blank && *run.blank != SentenceBlank::email &&
                                order(*run.blank) <= order(m_model->reachedBlank()) && !isCurrent;
            const QString text = run.blank ? breakControlled(*run.blank, run.text) : run.text;
            const QString style = QStringLiteral("color:%1;font-weight:600;%2")
                                      .arg(tinted(OrvaneColor::textPrimary()),
                                           isCurrent ? underline() : QStringLiteral("text-decoration:none"));
            if (linked)
                html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
                            .arg(linkFor(*run.blank), style, text.toHtmlEscaped());
            else
                html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text.toHtmlEscaped());
            break;
        }
        case SentenceRun::Kind::empty: {
            // The blank being answered stands out; later ones stay quiet until reached.
            const QString style =
                run.blank == current
                    ? QStringLiteral("color:%1;font-weight:500;%2")
                          .arg(tinted(OrvaneColor::textStrong()), underline())
                    : QStringLiteral("color:%1;font-weight:400").arg(tinted(OrvaneColor::textTertiary()));
            html += QStringLiteral("<span style=\"%1\">%2</span>")
                        .arg(style, placeholder(*run.blank).toHtmlEscaped());
            break;
        }
        }
    }
    setText(html);
    setAccessibleName(spoken);
}

// ---- legal notice and set-up tips ----

LegalNoticeView::LegalNoticeView(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_notice = plainLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::textTertiary(), this);
    m_links = new QLabel(this);
    m_links->setObjectName(QStringLiteral("LegalLinks"));
    m_links->setTextFormat(Qt::RichText);
    m_links->setFont(OrvaneFont::subheadline());
    m_links->setOpenExternalLinks(false);
    m_links->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_links, &QLabel::linkActivated, this, [](const QString& link) {
        const QUrl url(link);
        if (isOpenable(url))
            QDesktopServices::openUrl(url);
    });
    column->addWidget(m_notice);
    column->addWidget(m_links);
    render();
}

bool LegalNoticeView::isOpenable(const std::optional<QUrl>& url) {
    if (!url || !url->isValid() || url->host().isEmpty())
        return false;
    const QString scheme = url->scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void LegalNoticeView::render() {
    CapabilitiesStore* caps = m_model ? m_model->capabilities() : nullptr;
    const std::optional<QString> notice = caps ? caps->legalNotice() : std::nullopt;
    setVisible(notice.has_value());
    if (!notice)
        return;
    m_notice->setText(*notice);
    QStringList links;
    const auto& capabilities = caps->capabilities();
    const QString tint = styleColor(OrvaneColor::textSecondary());
    const auto add = [&](const std::optional<QUrl>& url, const QString& title) {
        if (isOpenable(url))
            links.append(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                             .arg(url->toString(QUrl::FullyEncoded).toHtmlEscaped(), tint, title));
    };
    add(capabilities->termsUrl, QStringLiteral("Terms of Service"));
    add(capabilities->privacyUrl, QStringLiteral("Privacy Policy"));
    m_links->setText(links.join(QStringLiteral("&nbsp;&nbsp;&nbsp;")));
    m_links->setVisible(!links.isEmpty());
}

SetupTipsToggle::SetupTipsToggle(OnboardingModel* model, QWidget* parent)
    : QCheckBox(SentenceCopy::setupTipsLabel(), parent)
    , m_model(model) {
    setObjectName(QStringLiteral("SetupTips"));
    setFont(OrvaneFont::callout());
    setStyleSheet(QStringLiteral("QCheckBox { color: %1; spacing: 10px; }"
                                 "QCheckBox::indicator { width: 16px; height: 16px; border: 1px solid %2;"
                                 " border-radius: 4px; background: transparent; }"
                                 "QCheckBox::indicator:checked { background: %3; border-color: %3; }")
                      .arg(styleColor(OrvaneColor::textBody()), styleColor(OrvaneColor::borderStrong()),
                           styleColor(OrvaneColor::textStrong())));
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (m_model && m_model->draft().setupTipsOptIn != on)
            m_model->updateDraft([on](OnboardingDraft& d) { d.setupTipsOptIn = on; });
    });
    render();
}

void SetupTipsToggle::render() {
    if (m_model && isChecked() != m_model->draft().setupTipsOptIn)
        setChecked(m_model->draft().setupTipsOptIn);
}

// ---- question step ----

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
        connect(m_field, &QLineEdit::textEdited, this, [edit, isName](const QString& text) {
            edit([&](OnboardingDraft& d) { (isName ? d.name : d.workspaceName) = text; });
        });
        connect(m_field, &QLineEdit::returnPressed, this, advance);
        column->addWidget(m_field);
        if (!isName)
            QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
        break;
    }
    case OnboardingQuestion::role: {
        OptionList* list = addList(itemsOf(allSentenceOptions<SignupRole>()), OptionRow::Style::single, 0);
        list->setOther(
            SentenceCopy::rolePlaceholder(),
            [edit](const QString& text) { edit([&](OnboardingDraft& d) { d.roleOther = text; }); }, advance);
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
                    edit([i](OnboardingDraft& d) { d.useCase = OnboardingModel::goalOptions().at(i); });
                });
        break;
    case OnboardingQuestion::work: {
        OptionList* list = addList(itemsOf(allSentenceOptions<SignupWork>()), OptionRow::Style::multi, 0);
        list->setOther(SentenceCopy::workOtherPlaceholder(), [edit](const QString& text) {
            edit([&](OnboardingDraft& d) { d.workOther = text; });
        });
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
        int first = 0;
        for (const SignupToolGroup& group : signupToolGroups()) {
            auto* heading = new QLabel(group.name.toUpper(), this);
            heading->setFont(OrvaneFont::eyebrow(0.06));
            heading->setStyleSheet(colorRule(OrvaneColor::textTertiary()));
            layout()->addWidget(heading);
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
    connect(model, &OnboardingModel::changed, this, &QuestionStepView::render);
    render();
}

OptionList* QuestionStepView::addList(QList<OptionList::Item> items, OptionRow::Style style, int firstIndex) {
    auto* list = new OptionList(std::move(items), style, firstIndex, this);
    layout()->addWidget(list);
    m_lists.append(list);
    return list;
}

void QuestionStepView::render() {
    if (!m_model)
        return;
    const OnboardingDraft& d = m_model->draft();
    const SentenceBlank blank = OnboardingQuestions::blank(m_question);
    m_title->setHelp(SentenceCopy::hint(blank, m_model->suggestedTeamKey()));
    const bool invalid = m_model->fieldError().has_value();
    if (m_field) {
        const QString& text = m_question == OnboardingQuestion::name ? d.name : d.workspaceName;
        if (m_field->text() != text)
            m_field->setText(text);
        styleHeroField(m_field, invalid);
    }
    switch (m_question) {
    case OnboardingQuestion::role:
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
        const bool agents = d.people.contains(SignupPeople::agents);
        m_agentsHeading->setVisible(agents);
        m_lists[1]->setVisible(agents);
        break;
    }
    case OnboardingQuestion::tools: {
        int index = 0;
        for (const SignupToolGroup& group : signupToolGroups()) {
            m_lists[index++]->setSelection(
                chosen<SignupTool>(group.options, [&d](SignupTool t) { return d.tools.contains(t); }), {});
        }
        m_doorExtras->setVisible(m_model->mode().kind != OnboardingModel::Mode::Kind::email);
        break;
    }
    case OnboardingQuestion::name:
    case OnboardingQuestion::workspaceName:
        break;
    }
    if (const std::optional<QString>& error = m_model->fieldError())
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    else
        m_notice->hide();
}

// ---- account step ----

ProviderSignInButton::ProviderSignInButton(OnboardingModel* model, WebSignInProvider provider,
                                           OnboardingModel::AppleDoor door, QWidget* parent)
    : SecondaryActionButton(QStringLiteral("Continue with ") + displayName(provider), parent) {
    setObjectName(QStringLiteral("Provider") + displayName(provider));
    setIcon(OrvaneSymbols::icon(QStringLiteral("globe"), OrvaneColor::textPrimary()));
    QPointer<OnboardingModel> weak = model;
    connect(this, &QPushButton::clicked, this, [weak, provider, door] {
        run(weak, [provider, door](OnboardingModel* m) { return m->signInWithProvider(provider, door); });
    });
}

AccountStepView::AccountStepView(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("AccountStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    QPointer<OnboardingModel> weak = model;

    m_doors = new QWidget(this);
    auto* doors = new QVBoxLayout(m_doors);
    doors->setContentsMargins(0, 0, 0, 0);
    doors->setSpacing(20);
    m_doorsTitle = new QuestionTitle(QStringLiteral("Create your account"), QString(), m_doors);
    doors->addWidget(m_doorsTitle);
    m_providerButtons = new QWidget(m_doors);
    auto* buttons = new QVBoxLayout(m_providerButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    doors->addWidget(m_providerButtons);
    auto* byEmail = new SecondaryActionButton(QStringLiteral("Continue with work email"), m_doors);
    byEmail->setObjectName(QStringLiteral("ContinueWithWorkEmail"));
    byEmail->setIcon(OrvaneSymbols::icon(QStringLiteral("envelope"), OrvaneColor::textPrimary()));
    connect(byEmail, &QPushButton::clicked, this, [weak] {
        if (weak)
            weak->setEmailFormOpen(true);
    });
    doors->addWidget(byEmail);
    column->addWidget(m_doors);

    m_form = new QWidget(this);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(20);
    form->addWidget(new QuestionTitle(QStringLiteral("Save it all to your work email"),
                                      QStringLiteral("You'll get a 6-digit code to confirm it."), m_form));
    m_email = new QLineEdit(m_form);
    m_email->setObjectName(QStringLiteral("WorkEmail"));
    m_email->setPlaceholderText(QStringLiteral("you@company.com"));
    m_password = new QLineEdit(m_form);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("12 characters or more"));
    m_confirm = new QLineEdit(m_form);
    m_confirm->setObjectName(QStringLiteral("ConfirmPassword"));
    m_confirm->setEchoMode(QLineEdit::Password);
    m_confirm->setPlaceholderText(QStringLiteral("Once more"));
    form->addWidget(labeledField(QStringLiteral("Work email"), m_email, m_form));
    form->addWidget(labeledField(QStringLiteral("Password"), m_password, m_form));
    form->addWidget(labeledField(QStringLiteral("Confirm password"), m_confirm, m_form));
    m_notice = new InlineNoticeView(m_form);
    form->addWidget(m_notice);
    m_otherWays = new SecondaryActionButton(QStringLiteral("Use another way to sign up"), m_form);
    m_otherWays->setObjectName(QStringLiteral("OtherWays"));
    form->addWidget(m_otherWays);
    column->addWidget(m_form);

    column->addWidget(new SetupTipsToggle(model, this));
    column->addWidget(new LegalNoticeView(model, this));

    connect(m_email, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->updateDraft([&text](OnboardingDraft& d) { d.email = text; });
    });
    connect(m_password, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->setPassword(text);
    });
    connect(m_confirm, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->setConfirmPassword(text);
    });
    connect(m_email, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, m_confirm, qOverload<>(&QWidget::setFocus));
    connect(m_confirm, &QLineEdit::returnPressed, this,
            [weak] { run(weak, [](OnboardingModel* m) { return m->signUpWithEmail(); }); });
    connect(m_otherWays, &QPushButton::clicked, this, [this, weak] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        if (weak)
            weak->setEmailFormOpen(false);
    });
    connect(model, &OnboardingModel::changed, this, &AccountStepView::render);
    if (CapabilitiesStore* caps = model->capabilities())
        connect(caps, &CapabilitiesStore::changed, this, &AccountStepView::render);
    m_wasOpen = model->emailFormOpen();
    render();
    if (model->draft().email.isEmpty() && model->showsEmailForm())
        QTimer::singleShot(0, m_email, [email = m_email] { email->setFocus(); });
}

void AccountStepView::render() {
    if (!m_model)
        return;
    CapabilitiesStore* caps = m_model->capabilities();
    const bool apple = caps && caps->appleSignInAvailable();
    const QList<WebSignInProvider> providers = caps ? caps->availableProviders() : QList<WebSignInProvider>{};
    QStringList names;
    if (apple)
        names.append(QStringLiteral("Apple"));
    for (WebSignInProvider provider : providers)
        names.append(displayName(provider));
    m_doorsTitle->setHelp(QStringLiteral("Save your answers with ") + names.join(QStringLiteral(", ")) +
                          QStringLiteral(" or your work email."));
    if (providers != m_shownProviders) {
        qDeleteAll(m_providerButtons->findChildren<ProviderSignInButton*>(Qt::FindDirectChildrenOnly));
        for (WebSignInProvider provider : providers)
            m_providerButtons->layout()->addWidget(new ProviderSignInButton(
                m_model, provider, OnboardingModel::AppleDoor::signUp, m_providerButtons));
        m_shownProviders = providers;
    }
    const bool busy = m_model->isBusy();
    for (QPushButton* button : m_doors->findChildren<QPushButton*>())
        button->setEnabled(!busy);
    m_otherWays->setEnabled(!busy);
    m_otherWays->setVisible(m_model->hasOtherDoors());

    const bool form = m_model->showsEmailForm();
    m_doors->setVisible(!form);
    m_form->setVisible(form);
    if (m_model->emailFormOpen() != m_wasOpen) {
        m_wasOpen = m_model->emailFormOpen();
        if (m_wasOpen && m_model->draft().email.isEmpty())
            m_email->setFocus();
    }

    if (m_email->text() != m_model->draft().email)
        m_email->setText(m_model->draft().email);
    if (m_password->text() != m_model->password())
        m_password->setText(m_model->password());
    if (m_confirm->text() != m_model->confirmPassword())
        m_confirm->setText(m_model->confirmPassword());
    const std::optional<QString>& error = m_model->fieldError();
    styleHeroField(m_email, error == OnboardingValidation::invalidEmail ||
                                error == OnboardingModel::accountExistsMessage);
    styleHeroField(m_password, error == OnboardingValidation::passwordLength);
    styleHeroField(m_confirm, error == OnboardingValidation::passwordMismatch);
    if (error)
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    else
        m_notice->hide();
}

// ---- code step ----

CodeCells::CodeCells(QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(QStringLiteral("CodeCells"));
    setAccessibleName(QStringLiteral("6-digit code"));
    setInputMethodHints(Qt::ImhDigitsOnly);
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: transparent; }"));
}

void CodeCells::setInvalid(bool invalid) {
    m_invalid = invalid;
    update();
}

void CodeCells::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int cells = OnboardingValidation::codeLength;
    const int gap = 8;
    const int cellWidth = std::min(52, (width() - gap * (cells - 1)) / cells);
    const QString digits = text();
    const int active =
        hasFocus() && isEnabled() ? std::min<int>(static_cast<int>(digits.size()), cells - 1) : -1;
    QFont font = OrvaneFont::font(OrvaneFont::Style::largeTitle, QFont::Medium);
    painter.setFont(font);
    for (int i = 0; i < cells; ++i) {
        const QRect cell(i * (cellWidth + gap), 0, cellWidth, height() - 4);
        painter.setPen(OrvaneColor::textPrimary());
        if (i < digits.size())
            painter.drawText(cell, Qt::AlignCenter, digits.mid(i, 1));
        const bool isActive = i == active;
        const QColor bar = isActive ? OrvaneColor::textStrong()
                                    : (m_invalid ? OrvaneColor::bad() : OrvaneColor::borderStrong());
        painter.fillRect(QRect(cell.left(), height() - (isActive ? 3 : 2), cellWidth, isActive ? 3 : 2), bar);
    }
}

OTPStepView::OTPStepView(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("OTPStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_title = new QuestionTitle(QStringLiteral("Check your email"), QString(), this);
    column->addWidget(m_title);
    m_cells = new CodeCells(this);
    column->addWidget(m_cells, 0, Qt::AlignLeft);
    m_delivery = new InlineNoticeView(this);
    column->addWidget(m_delivery);
    m_notice = new InlineNoticeView(this);
    column->addWidget(m_notice);
    m_status = plainLabel(QString(), OrvaneFont::callout(), OrvaneColor::textSecondary(), this);
    m_status->setObjectName(QStringLiteral("CodeStatus"));
    column->addWidget(m_status);
    QPointer<OnboardingModel> weak = model;
    connect(m_cells, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->setOtp(text);
    });
    connect(model, &OnboardingModel::changed, this, &OTPStepView::render);
    // The lock counts down once a second while it lasts.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &OTPStepView::render);
    render();
    QTimer::singleShot(0, m_cells, [cells = m_cells] { cells->setFocus(); });
}

void OTPStepView::render() {
    if (!m_model)
        return;
    m_title->setHelp(QStringLiteral("The code for ") + m_model->draft().email +
                     QStringLiteral(" goes here."));
    if (m_cells->text() != m_model->otp())
        m_cells->setText(m_model->otp());
    const int lock = m_model->lockSecondsRemaining();
    const bool wasLocked = !m_cells->isEnabled();
    m_cells->setEnabled(lock == 0);
    if (wasLocked && lock == 0)
        m_cells->setFocus();
    if (lock > 0 && !m_tick.isActive())
        m_tick.start();
    else if (lock == 0)
        m_tick.stop();
    m_cells->setInvalid(m_model->fieldError().has_value());

    if (const std::optional<QString> delivery = m_model->deliveryFailureMessage()) {
        QPointer<OnboardingModel> weak = m_model;
        if (m_model->deliveryFailure() == OTPDeliveryFailure::suppressed)
            m_delivery->show(*delivery, InlineNoticeView::Tone::warn, QStringLiteral("Use a different email"),
                             [weak] {
                                 if (weak)
                                     weak->useDifferentEmail();
                             });
        else
            m_delivery->show(*delivery, InlineNoticeView::Tone::warn);
    } else {
        m_delivery->hide();
    }
    // The field's sentence first, then the lock, then the attempts left.
    m_status->hide();
    if (const std::optional<QString>& error = m_model->fieldError()) {
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    } else if (lock > 0) {
        m_notice->show(OnboardingModel::lockedMessage(lock), InlineNoticeView::Tone::bad);
    } else {
        m_notice->hide();
        const std::optional<int>& left = m_model->attemptsRemaining();
        if (left && *left > 0 && *left < OnboardingModel::codeAttempts) {
            m_status->setText(QString::number(*left) + (*left == 1 ? QStringLiteral(" attempt left.")
                                                                   : QStringLiteral(" attempts left.")));
            m_status->show();
        }
    }
}

OTPResendRow::OTPResendRow(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    setMinimumHeight(44);
    m_wait = plainLabel(QString(), OrvaneFont::callout(), OrvaneColor::textTertiary(), this);
    m_wait->setObjectName(QStringLiteral("ResendWait"));
    m_button = new QPushButton(QStringLiteral("Resend code"), this);
    m_button->setObjectName(QStringLiteral("ResendCode"));
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFont(OrvaneFont::body(QFont::Medium));
    m_button->setStyleSheet(colorRule(OrvaneColor::textPrimary()));
    row->addWidget(m_wait);
    row->addWidget(m_button);
    row->addStretch(1);
    QPointer<OnboardingModel> weak = model;
    connect(m_button, &QPushButton::clicked, this,
            [weak] { run(weak, [](OnboardingModel* m) { return m->resendCode(); }); });
    connect(model, &OnboardingModel::changed, this, &OTPResendRow::render);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &OTPResendRow::render);
    render();
}

void OTPResendRow::render() {
    if (!m_model)
        return;
    const int wait = m_model->resendSecondsRemaining();
    if (m_model->isBusy()) {
        m_wait->setText(QStringLiteral("Checking\u2026"));
        m_wait->show();
        m_button->hide();
    } else if (wait > 0) {
        m_wait->setText(QStringLiteral("Resend code in ") + QString::number(wait) + QStringLiteral(" s"));
        m_wait->show();
        m_button->hide();
    } else {
        m_wait->hide();
        m_button->show();
    }
    if (wait > 0 && !m_tick.isActive())
        m_tick.start();
    else if (wait == 0)
        m_tick.stop();
}

// ---- passkey offer ----

PasskeyOfferSheet::PasskeyOfferSheet(OnboardingModel* model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("PasskeyOfferSheet"));
    setWindowModality(Qt::WindowModal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->setSpacing(24);
    m_symbol = new QLabel(this);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_symbol->setPixmap(
        OrvaneSymbols::icon(QStringLiteral("key"), OrvaneColor::textPrimary(), 40).pixmap(40, 40));
    outer->addWidget(m_symbol);
    m_title = plainLabel(QString(), OrvaneFont::title(QFont::DemiBold), OrvaneColor::textPrimary(), this);
    m_title->setAlignment(Qt::AlignCenter);
    m_body = plainLabel(QString(), OrvaneFont::callout(), OrvaneColor::textSecondary(), this);
    m_body->setAlignment(Qt::AlignCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(m_title);
    texts->addWidget(m_body);
    outer->addLayout(texts);
    m_notice = new InlineNoticeView(this);
    outer->addWidget(m_notice);
    m_save = new PrimaryActionButton(QString(), this);
    m_decline = new SecondaryActionButton(QStringLiteral("Not now"), this);
    m_decline->setObjectName(QStringLiteral("NotNow"));
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_save);
    buttons->addWidget(m_decline);
    outer->addLayout(buttons);
    setMaximumWidth(392);
    QPointer<OnboardingModel> weak = model;
    connect(m_save, &QPushButton::clicked, this,
            [weak] { run(weak, [](OnboardingModel* m) { return m->savePasskey(); }); });
    connect(m_decline, &QPushButton::clicked, this, [weak] {
        if (weak)
            weak->declinePasskeyOffer();
    });
    connect(model, &OnboardingModel::changed, this, &PasskeyOfferSheet::render);
    render();
}

void PasskeyOfferSheet::render() {
    if (!m_model)
        return;
    const std::optional<OnboardingModel::PasskeyOffer>& offer = m_model->passkeyOffer();
    if (!offer) {
        // Saved, declined or given up: the sheet goes with the offer.
        if (isVisible())
            QDialog::accept();
        return;
    }
    m_title->setText(QStringLiteral("Use ") + offer->biometricName + QStringLiteral(" next time?"));
    m_body->setText(QStringLiteral("Save a passkey on this ") + offer->deviceName +
                    QStringLiteral(" so you can sign in with ") + offer->biometricName +
                    QStringLiteral(" instead of a password. You can add one later in Settings too."));
    m_save->setTitle(QStringLiteral("Use ") + offer->biometricName);
    m_save->setBusy(m_model->isBusy());
    m_decline->setEnabled(!m_model->isBusy());
    if (const std::optional<QString>& error = m_model->error())
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    else
        m_notice->hide();
}

void PasskeyOfferSheet::reject() {
    // While a passkey is being saved the sheet stays; closing it otherwise declines.
    if (m_model && m_model->isBusy())
        return;
    // Declining takes the offer away, which already closes the sheet: it ends once.
    if (m_model && m_model->passkeyOffer())
        m_model->declinePasskeyOffer();
    if (isVisible())
        QDialog::reject();
}

} // namespace orvane
