/*
 * Drives a live pipeline board over seeded stores and also compares pictures of it. The behaviour
 * tests drop or move deals, then wait on the event loop and look the column up again by its stage
 * id, so they do not depend on an earlier column pointer surviving the change. The picture tests
 * rebuild a card or a column's head from ordinary labels and layouts, render both versions over
 * the same colour and demand equal images. The rebuilt versions take their texts from the real
 * card or column, so a difference can only come from placement, fonts or painting.
 */
#include "app/clients/DealFormSheet.h"
#include "app/notes/ClampedText.h"
#include "app/pipeline/PipelineBoardView.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/KeptPicture.h"
#include "design/views/TokenLabel.h"
#include "kit/demo/DemoData.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/notes/NotesPagesFixture.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Sets only the fields a total is worked out from. A missing amount or currency is passed as
// nullopt, which the totals treat differently from text that is not a number.
Deal valued(const QString& id, std::optional<QString> amount, std::optional<QString> currency) {
    Deal deal;
    deal.id = id;
    deal.valueAmount = std::move(amount);
    deal.valueCurrency = std::move(currency);
    return deal;
}

// Reads the column's data rather than its card widgets, so a deal counts as moved once the
// column's list holds it.
QStringList dealIds(const StageColumn* column) {
    QStringList ids;
    for (const Deal& deal : column->column().deals)
        ids.append(deal.id);
    return ids;
}

// Sums are kept per currency, and the parts are joined with " + " instead of being converted.
TEST(StageColumnTotals, AmountsInDifferentCurrenciesAreNeverAdded) {
    // A default-constructed QLocale takes the current default, so this copy has to be made before
    // setDefault replaces it. The expected texts need the US grouping and currency signs.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        QList<Deal> deals;
        QString total;
    };
    // 12000 USD and 500.40 usd make 12500.40, shown as $12,500: the code's case does not matter
    // and the fraction is not shown. With 100 USD, 50 EUR and 1 USD, the dollars meet across the
    // euro deal as $101. A missing amount and "ten" both add nothing, yet their currency still
    // gives €0. A deal without a currency counts as dollars, so 100 and 50 USD give $150.
    const QList<Case> cases{
        {{}, "$0"},
        {{valued("a", "12000", "USD"), valued("b", "500.40", "usd")}, "$12,500"},
        {{valued("a", "100", "USD"), valued("b", "50", "EUR"), valued("c", "1", "USD")}, "$101 + €50"},
        {{valued("a", std::nullopt, "EUR"), valued("b", "ten", "EUR")}, "€0"},
        {{valued("a", "300", std::nullopt)}, "$300"},
        {{valued("a", "100", std::nullopt), valued("b", "50", "USD")}, "$150"},
    };
    for (const Case& c : cases) {
        PipelineColumn column;
        column.deals = c.deals;
        EXPECT_EQ(StageColumn::totalText(column), c.total);
    }
    // The tests after it in the program read the locale the program set.
    QLocale::setDefault(before);
}

// A deal card made of labels in layouts, its panel drawn directly: the sizes and pixels a card
// that draws its own pieces must keep.
class LabelledCard : public QWidget {
public:
    // The owner comes in separately because it is looked up in the workspace, while every text is
    // read from the real card.
    LabelledCard(const DealCard& card, const std::optional<User>& owner) {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(12, 12, 12, 12);
        stack->setSpacing(6);
        // The final 2 is the most lines the name may take before it is cut.
        stack->addWidget(new ClampedText(
            card.deal().name, OrvaneFont::body(QFont::Medium), [] { return OrvaneColor::textPrimary(); }, 2));
        // Without a company no label is added at all. An empty one would still bring the stack's 6
        // pixel spacing with it and make the reference taller than the card.
        if (card.companyName()) {
            auto* company = new TokenLabel(*card.companyName(), OrvaneFont::subheadline(),
                                           [] { return OrvaneColor::textSecondary(); });
            company->setElided(true);
            stack->addWidget(company);
        }
        auto* row = new QHBoxLayout;
        row->addWidget(new TokenLabel(card.amountText(), OrvaneFont::figures(OrvaneFont::Style::subheadline),
                                      [] { return OrvaneColor::textBody(); }));
        row->addStretch(1);
        // Without an owner both name and email are absent, which gives the question mark. The
        // email is wrapped in an optional so that both branches of the conditional have a common
        // type.
        row->addWidget(new AvatarView(owner ? owner->name : std::nullopt,
                                      owner ? std::optional<QString>(owner->email) : std::nullopt, 16));
        stack->addLayout(row);
    }

protected:
    // A 1 pixel pen is centred on its path, so the path is set in by half a pixel: at width 258 it
    // runs from 0.5 to 257.5 and the line covers exactly the outermost pixels. The fill goes
    // first, or it would cover the inner half of the hairline.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::md,
                            OrvaneRadius::md);
        painter.fillPath(path, OrvaneColor::panelSurface());
        painter.setPen(QPen(OrvaneColor::hairline(), 1));
        painter.drawPath(path);
    }
};

// A column's head made of a dot and labels in a row over its board-tall panel, drawn directly:
// the pixels a column that draws its own head must keep.
class LabelledColumn : public QWidget {
public:
    // The colour stays empty both when the stage has none and when its hex text cannot be read;
    // painting picks the fallback.
    explicit LabelledColumn(const StageColumn& column)
        : color_(column.column().stage.color ? colorFromHex(*column.column().stage.color) : std::nullopt) {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(14, 10, 14, 0);
        header->setSpacing(8);
        // This empty widget only reserves the dot's place in the row. The dot itself is painted
        // from its geometry, so the layout must have run before the column is rendered.
        dot_ = new QWidget;
        dot_->setFixedSize(8, 8);
        header->addWidget(dot_, 0, Qt::AlignVCenter);
        auto* name = new TokenLabel(column.column().stage.name, OrvaneFont::body(QFont::Medium),
                                    [] { return OrvaneColor::textPrimary(); });
        // Only the name may be shortened; the count and the total keep their full text when the
        // row is too narrow.
        name->setElided(true);
        header->addWidget(name);
        header->addWidget(new TokenLabel(column.countText(), StageColumn::totalFont(),
                                         [] { return OrvaneColor::textTertiary(); }));
        header->addStretch(1);
        header->addWidget(new TokenLabel(column.totalText(), StageColumn::totalFont(),
                                         [] { return OrvaneColor::textSecondary(); }));
        stack->addLayout(header);
        // Takes up the rest of the height, so the head stays at the top of a board-tall column.
        stack->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), OrvaneRadius::card, OrvaneRadius::card);
        painter.fillPath(path, OrvaneColor::fillFaint());
        // An absent colour becomes an invalid QColor here, so one isValid() check covers both that
        // and a parsed colour that is invalid.
        const QColor color = color_.value_or(QColor());
        painter.setPen(Qt::NoPen);
        painter.setBrush(color.isValid() ? color : OrvaneColor::textTertiary());
        painter.drawEllipse(QRectF(dot_->geometry()));
    }

private:
    std::optional<QColor> color_;
    QWidget* dot_ = nullptr;
};

// The image has no alpha, so it is filled first and translucent or antialiased pixels blend with a
// known colour. With the default empty flags neither the window background nor child widgets are
// drawn: only what the widget paints itself appears. References made of labels must therefore pass
// DrawChildren.
QImage rendered(QWidget* widget, const QColor& under, QWidget::RenderFlags flags = {}) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(under);
    widget->render(&image, QPoint(), QRegion(), flags);
    return image;
}

class PipelineBoardTest : public NotesPagesTest {
protected:
    // Returns null after five seconds, with a failure already recorded. ASSERT cannot be used in a
    // function that returns a value, so callers assert the result themselves before using it.
    StageColumn* waitForColumn(PipelineBoardView& board, const QString& stageId) {
        StageColumn* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (found = board.column(stageId)) != nullptr; }, 5000));
        return found;
    }
    std::optional<User> ownerOf(const DealCard& card) {
        return stores->workspace()->lookup().user(card.deal().ownerId);
    }
    // A widget as `reference` drew it, at `size`, on `under`.
    QImage drawnAs(QWidget* reference, const QSize& size, const QColor& under) {
        // The reference becomes a child of this local host and is deleted with it on return.
        // Callers must therefore pass a widget made with new and not touch it afterwards.
        QWidget host;
        reference->setParent(&host);
        reference->setGeometry(QRect(QPoint(), size));
        host.resize(size);
        host.show();
        // Places the labels at once instead of waiting for the event loop; the picture is taken on
        // the next line and needs their final positions.
        reference->layout()->activate();
        return rendered(reference, under, QWidget::DrawChildren);
    }
    // The card as its labels drew it, at the card's size, on `under`.
    QImage labelled(const DealCard& card, const QColor& under) {
        return drawnAs(new LabelledCard(card, ownerOf(card)), card.size(), under);
    }
};

TEST_F(PipelineBoardTest, TheSeedShowsOneColumnPerLiveStageAndADropMovesTheDeal) {
    PipelineBoardView board(app.get(), router.get(), stores);
    board.resize(1600, 900);
    board.show();
    // The columns arrive only after the stores have loaded, so the count is waited for rather than
    // read straight after show().
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.columns().size() == 4; }, 5000));
    StageColumn* lead = board.column(DemoData::StageID::lead);
    ASSERT_TRUE(lead);
    EXPECT_EQ(lead->countText(), "2");
    EXPECT_EQ(lead->cards().size(), 2);
    EXPECT_TRUE(board.newDealButton()->isVisibleTo(&board));

    StageColumn* progress = board.column(DemoData::StageID::inProgress);
    // An empty drop reports false, meaning nothing was taken. In the next drop only the first id
    // counts.
    EXPECT_FALSE(progress->handleDrop({}));
    EXPECT_TRUE(progress->handleDrop({DemoData::deckDealID, "ignored"}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            StageColumn* now = board.column(DemoData::StageID::inProgress);
            return now && dealIds(now).contains(DemoData::deckDealID);
        },
        5000));
    EXPECT_FALSE(dealIds(board.column(DemoData::StageID::lead)).contains(DemoData::deckDealID));
    // An unknown id raises a "Not found" toast, as the end of this test shows, so having none here
    // also tells that "ignored" was not tried as a deal.
    EXPECT_TRUE(toastTitles().isEmpty());

    // An id no column lists is refused by the store with a toast.
    board.column(DemoData::StageID::lead)->handleDrop({"deal-nowhere"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles().contains("Not found"); }, 5000));
}

// Money reads in the text font, its digits lined up, and the columns scroll sideways only when
// they do not fit.
TEST_F(PipelineBoardTest, MoneyReadsInTheTextFontAndTheBoardScrollsOnlyWhenItOverflows) {
    PipelineBoardView board(app.get(), router.get(), stores);
    board.resize(1600, 900);
    board.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.columns().size() == 4; }, 5000));
    QList<std::pair<QString, QFont>> amounts; // the cards' amounts and the columns' totals
    // Catches money shown in real labels. Cards and columns paint their own figures, which
    // findChildren cannot see as labels, so the two loops below add those with the fonts they
    // report.
    for (QLabel* label : board.findChildren<QLabel*>()) {
        if (label->text().startsWith("$"))
            amounts.append({label->text(), label->font()});
    }
    for (DealCard* card : board.findChildren<DealCard*>())
        amounts.append({card->amountText(), card->amountFont()});
    for (StageColumn* column : board.columns())
        amounts.append({column->totalText(), StageColumn::totalFont()});
    // The font must be proportional, yet every digit must be as wide as 0, so that amounts line up
    // without a monospaced font.
    for (const auto& [text, font] : amounts) {
        EXPECT_FALSE(QFontInfo(font).fixedPitch()) << text.toStdString();
        const QFontMetricsF metrics(font);
        for (const QChar digit : QString("123456789"))
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(digit), metrics.horizontalAdvance('0'));
    }
    // The four columns alone give four totals, so more than four means that some card or label was
    // measured too.
    EXPECT_GT(amounts.size(), 4);

    auto* scroll = board.findChild<QScrollArea*>("PipelineColumns");
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 2000));
    board.resize(700, 900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->horizontalScrollBar()->isVisible(); }, 2000));
}

TEST_F(PipelineBoardTest, AFailedMovePutsBackOnlyItsOwnDeal) {
    PipelineBoardView board(app.get(), router.get(), stores);
    board.show();
    StageColumn* lead = waitForColumn(board, DemoData::StageID::lead);
    ASSERT_TRUE(lead);
    // Holding both calls keeps the two moves under way together, so the order in which they end is
    // decided by the releases below. The refusal is registered before the move so that it is in
    // place when the held call goes on.
    notesBackend->gate.hold("moveDeal:" + DemoData::deckDealID);
    notesBackend->gate.hold("moveDeal:" + DemoData::gutterDealID);
    notesBackend->failures.insert("moveDeal:" + DemoData::deckDealID, serverRefusal("Stage is locked."));
    lead->move(DemoData::deckDealID, DemoData::StageID::won);
    lead->move(DemoData::gutterDealID, DemoData::StageID::won);
    // Both show in the target column at once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            StageColumn* won = board.column(DemoData::StageID::won);
            return won && dealIds(won).contains(DemoData::deckDealID) &&
                   dealIds(won).contains(DemoData::gutterDealID);
        },
        5000));
    // Only the first deal's call is let go, and it is refused. The deal has to return to its old
    // column with one toast while the other move is still unanswered.
    notesBackend->gate.release("moveDeal:" + DemoData::deckDealID);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastTitles().size() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            StageColumn* back = board.column(DemoData::StageID::lead);
            return back && dealIds(back).contains(DemoData::deckDealID);
        },
        5000));
    // Putting back the whole board as it was before the first move would pull this deal out of its
    // new column as well; only the refused deal may be undone.
    EXPECT_TRUE(dealIds(board.column(DemoData::StageID::won)).contains(DemoData::gutterDealID));
    notesBackend->gate.release("moveDeal:" + DemoData::gutterDealID);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notesBackend->gate.waiting("moveDeal:" + DemoData::gutterDealID) == 0; }, 5000));
    // An empty gate only means the call has gone on. The short spin lets its answer reach the
    // board before the final checks, which expect the deal to stay and no second toast.
    spinEventLoop(std::chrono::milliseconds(20));
    EXPECT_TRUE(dealIds(board.column(DemoData::StageID::won)).contains(DemoData::gutterDealID));
    EXPECT_EQ(toastTitles().size(), 1);
}

TEST_F(PipelineBoardTest, NewDealAndEditOpenTheDealForm) {
    // Declared before the board because the opener holds a reference to it, so it outlives the
    // board. An entry is nullopt for a new deal and the deal's id for an edit.
    QList<std::optional<QString>> asked;
    PipelineBoardView board(app.get(), router.get(), stores);
    board.setDealFormOpener([&](const DealFormRequest& request, QWidget*) {
        asked.append(request.existing ? std::optional<QString>(request.existing->id) : std::nullopt);
    });
    board.show();
    EXPECT_TRUE(board.newDealButton()->isVisible());
    EXPECT_EQ(board.newDealButton()->text(), "New deal");
    board.newDealButton()->click();
    StageColumn* lead = waitForColumn(board, DemoData::StageID::lead);
    ASSERT_TRUE(lead);
    // The menu has no parent, so the pointer owns it. Its actions are found by position: 1 is the
    // edit entry and 2 holds the submenu of stages.
    std::unique_ptr<QMenu> menu(lead->makeCardMenu(lead->column().deals.first(), nullptr));
    ASSERT_EQ(menu->actions().at(1)->text(), "Edit…");
    menu->actions().at(1)->trigger();
    // "Move to" lists every stage the store holds.
    EXPECT_EQ(menu->actions().at(2)->menu()->actions().size(), stores->clients()->stages().size());
    // The order matters: the button was clicked before the menu entry was triggered. The extra
    // parentheses keep the comma in the list from splitting the macro's arguments.
    EXPECT_EQ(asked, (QList<std::optional<QString>>{std::nullopt, lead->column().deals.first().id}));
}

// No opener is set here, so the board makes the sheet itself, as its own descendant.
TEST_F(PipelineBoardTest, NewDealOpensTheDealFormSheetByDefault) {
    PipelineBoardView board(app.get(), router.get(), stores);
    board.show();
    board.newDealButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.findChild<DealFormSheet*>() != nullptr; }, 5000));
}

// A column's panel is drawn as two kept ends and a plain middle under its own head, and a card's
// panel from a kept picture on the column's fill under its own pieces: each must leave the pixels
// of the one antialiased path it stands for and of the labels it drew with, first drawn and
// again from what was kept.
TEST_F(PipelineBoardTest, PanelsFromKeptPicturesComeOutAsTheirPathsDrawnInOneGo) {
    PipelineBoardView board(app.get(), router.get(), stores);
    board.resize(1600, 900);
    board.show();
    StageColumn* lead = waitForColumn(board, DemoData::StageID::lead);
    ASSERT_TRUE(lead);
    // Waits until the column holds a card and has been given a real height, since both references
    // below are made at the sizes found now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lead->cards().isEmpty() && lead->height() > 100; }, 5000));
    DealCard* card = lead->cards().first();
    const QImage column = drawnAs(new LabelledColumn(*lead), lead->size(), OrvaneColor::windowBackground());
    // The card is compared over the fill it lies on in the column, so its antialiased corners
    // blend with the same colour in both pictures.
    const QImage panel = labelled(*card, lead->fillUnder());
    // The first pass may draw pictures and keep them, or find some already kept from showing the
    // board, so its count is not checked. The second must give the same pixels without the counter
    // moving.
    for (int pass = 0; pass < 2; ++pass) {
        const int drawnBefore = keptPicturesDrawn();
        EXPECT_EQ(rendered(lead, OrvaneColor::windowBackground()), column) << "pass " << pass;
        EXPECT_EQ(rendered(card, lead->fillUnder()), panel) << "pass " << pass;
        if (pass == 1) {
            EXPECT_EQ(keptPicturesDrawn(), drawnBefore) << "the second pass draws from what was kept";
        }
    }
    // A stage name too long for the head is cut beside its figures, which keep their widths.
    PipelineColumn longer = lead->column();
    longer.stage.name = "Qualified after the second site visit and a written estimate";
    // Made from an altered copy of the data and placed on no board, so it has to be sized by hand.
    // The reference reads its texts from this column and so gets the same long name.
    StageColumn cut(longer, stores, app.get(), router.get(), {});
    cut.resize(StageColumn::columnWidth, 300);
    EXPECT_EQ(rendered(&cut, OrvaneColor::windowBackground()),
              drawnAs(new LabelledColumn(cut), cut.size(), OrvaneColor::windowBackground()));
}

// A card draws its name, company, amount and owner where its labels lay and asks for the sizes
// their layout asked for: a long name takes two lines and is cut, a deal without a company has
// no company line, one without an owner a question mark, in both appearances and at a narrow
// width.
TEST_F(PipelineBoardTest, ACardDrawsItsPiecesWhereItsLabelsLayAndAsksTheirSizes) {
    // The theme is shared by the whole program. A destructor puts light back even when an ASSERT
    // leaves the test early, and being declared first it runs after the board is gone.
    struct RestoreLight {
        ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    PipelineBoardView board(app.get(), router.get(), stores);
    board.show();
    StageColumn* lead = waitForColumn(board, DemoData::StageID::lead);
    ASSERT_TRUE(lead && !lead->column().deals.isEmpty());
    const Deal seed = lead->column().deals.first();
    struct Case {
        QString name;
        std::optional<QString> companyId;
        std::optional<QString> ownerId;
    };
    // The names cover one line, more text than two lines hold, a single word with no place to
    // break, and nothing at all. "company-nowhere" is an id that finds no company, so that card
    // must leave out the line even though the id is set.
    const QList<Case> cases{
        {"Deck rebuild", seed.companyId, seed.ownerId},
        {"Full renovation of the north wing, its roof and both garden sheds, with new gutters all round",
         seed.companyId, seed.ownerId},
        {"Kitchen remodel for the whole house", "company-nowhere", std::nullopt},
        {"Supercalifragilisticexpialidociousrenovationcontractwithallextras", seed.companyId, seed.ownerId},
        {"", seed.companyId, seed.ownerId},
    };
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        // Read after the theme is set, because the fill depends on it.
        const QColor under = lead->fillUnder();
        for (const Case& c : cases) {
            Deal deal = seed;
            deal.name = c.name;
            deal.companyId = c.companyId;
            deal.ownerId = c.ownerId;
            DealCard card(deal, stores, {});
            LabelledCard reference(card, ownerOf(card));
            EXPECT_EQ(card.companyName().has_value(), c.companyId == seed.companyId);
            EXPECT_EQ(card.sizeHint(), reference.sizeHint()) << c.name.toStdString();
            EXPECT_EQ(card.minimumSizeHint(), reference.minimumSizeHint()) << c.name.toStdString();
            // Both widths are checked for height before pixels, since a wrapped name makes the
            // height depend on the width.
            for (const int width : {258, 140}) {
                EXPECT_EQ(card.heightForWidth(width), reference.heightForWidth(width))
                    << c.name.toStdString() << " at " << width;
                card.resize(width, card.heightForWidth(width));
                // labelled() builds a second reference at the card's size, because drawnAs()
                // deletes the widget it is given and the one above lives on the stack.
                EXPECT_EQ(rendered(&card, under), labelled(card, under))
                    << c.name.toStdString() << " at " << width;
            }
        }
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
