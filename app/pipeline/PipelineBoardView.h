#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "api/crm/DealRecords.h"
#include "kit/stores/PipelineColumn.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orvane {

class AppModel;
class ClientsFilterBar;
class ClientsStore;
class LoadStateView;
class LoadsOnce;
class MacRouter;
class PageHead;
class WorkspaceStores;

// What the board asks of the deal form: a new deal (no existing one) or an edit.
struct DealFormRequest {
    std::optional<Deal> existing;
};

// One card of the board: the deal's name, company, amount and owner. It can be dragged onto
// another column (its payload is the deal's id as plain text) and clicked to open the deal.
// It draws its pieces itself, placed as a layout of labels would place them: a board is made
// anew on each visit, and a card of child widgets was most of the making.
class DealCard : public QWidget {
    Q_OBJECT
public:
    DealCard(Deal deal, std::shared_ptr<WorkspaceStores> stores, std::function<void()> open,
             QWidget* parent = nullptr);
    const Deal& deal() const { return deal_; }
    const QString& amountText() const { return amount_; }
    std::optional<QString> companyName() const { return company_; }
    const QFont& amountFont() const { return amountFont_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Where the pieces lie in a card of this width.
    struct Pieces {
        QStringList nameLines;
        QRect name;
        QRect company;
        QRect amount;
        QRect avatar;
        int height = 0;
    };
    Pieces piecesAt(int width) const;
    QStringList nameLines(int width) const;
    // The fonts as the card's own font completes them, and the lines' sizes in them.
    void measure() const;

    Deal deal_;
    std::optional<QString> company_;
    std::optional<QString> ownerName_;
    std::optional<QString> ownerEmail_;
    QString amount_;
    std::function<void()> open_;
    std::optional<QPoint> pressedAt_;
    QFont amountFont_;
    mutable bool measured_ = false;
    mutable QFont nameFont_;
    mutable QFont companyFont_;
    mutable QFont shownAmountFont_;
    mutable qreal nameLineSpacing_ = 0;
    mutable QSize companyLine_;
    mutable QSize companyLeast_;
    mutable QSize amountLine_;
    // The name's lines at the last widths asked: a layout pass asks a few times.
    mutable std::array<std::pair<int, QStringList>, 4> nameLines_{{{-1, {}}, {-1, {}}, {-1, {}}, {-1, {}}}};
    mutable std::size_t nextNameLines_ = 0;
};

// One stage of the board: its dot, name, count and totals over its cards; a drop target for
// deal ids dragged from any column.
class StageColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 280;

    StageColumn(PipelineColumn column, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                MacRouter* router, std::function<void(const Deal&)> edit, QWidget* parent = nullptr);

    const PipelineColumn& column() const { return column_; }
    // "$12,500", or one sum per currency when the deals use several: amounts in different
    // currencies are never added.
    static QString totalText(const PipelineColumn& column);
    QString totalText() const { return totalText(column_); }
    QString countText() const;
    bool isTargeted() const { return targeted_; }
    QList<DealCard*> cards() const;
    // The opaque colour of the column's fill, where its cards lie.
    QColor fillUnder() const;
    // The font of its count and total.
    static QFont totalFont();

    // A drop of texts: the first is taken as a deal id and moved here; none refuses the drop.
    bool handleDrop(const QStringList& texts);
    void move(const QString& dealId, const QString& stageId);
    void open(const Deal& deal);
    // The card's context menu, filled but not shown.
    QMenu* makeCardMenu(const Deal& deal, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);
    static QCoro::Task<void> runMove(QPointer<AppModel> app, QPointer<ClientsStore> clients, QString dealId,
                                     QString stageId);

    PipelineColumn column_;
    std::shared_ptr<WorkspaceStores> stores_;
    QPointer<AppModel> app_;
    QPointer<MacRouter> router_;
    std::function<void(const Deal&)> edit_;
    bool targeted_ = false;
    QVBoxLayout* cards_;
    // The head, drawn by the column: where its pieces lie at a width.
    static constexpr int headTop = 10;
    static constexpr int headDot = 8;
    struct Head {
        QRect dot;
        QRect name;
        QRect count;
        QRect total;
    };
    Head headAt(int width) const;
    void measureHead();
    std::optional<QColor> dotColor_;
    QString count_;
    QString total_;
    QFont headNameFont_;
    QFont headFiguresFont_;
    QSize nameLine_;
    QSize nameLeast_;
    QSize countLine_;
    QSize totalLine_;
    int headHeight_ = 0;
};

// The root page of the Deals section: one column per live deal stage, left to right by
// position, each with the deals of the chosen deal view; moves by drag and drop or by menu,
// shown at once and put back by the clients store when the service refuses.
class PipelineBoardView : public QWidget {
    Q_OBJECT
public:
    // What "New deal" and a card's "Edit…" call; by default they open the deal form sheet.
    using DealFormOpener = std::function<void(const DealFormRequest&, QWidget* parent)>;
    void setDealFormOpener(DealFormOpener opener) { m_openDealForm = std::move(opener); }

    PipelineBoardView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                      QWidget* parent = nullptr);

    QList<StageColumn*> columns() const;
    StageColumn* column(const QString& stageId) const;
    // The columns' stages and deals as the board shows them.
    QList<PipelineColumn> boardColumns() const;
    PageHead* head() const { return m_head; }
    LoadStateView* loadView() const { return m_loadView; }
    ClientsFilterBar* filterBar() const { return m_filter; }
    QPushButton* newDealButton() const { return m_newDeal; }
    QPushButton* healthButton() const { return m_health; }
    QWidget* emptyState() const { return m_empty; }
    // The health report's address on the current server; none when it would leave it.
    std::optional<QUrl> pipelineHealthURL() const;
    void openPipelineHealth();
    void retryLoad();

private:
    void render();
    void scheduleRender();
    void syncLoad();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<ClientsStore> m_clients;
    PageHead* m_head = nullptr;
    ClientsFilterBar* m_filter = nullptr;
    QPushButton* m_health = nullptr;
    QPushButton* m_newDeal = nullptr;
    DealFormOpener m_openDealForm;
    LoadStateView* m_loadView = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_empty;
    LoadsOnce* m_loads = nullptr;
    bool m_renderScheduled = false;
    std::optional<QList<PipelineColumn>> m_shown;
};

} // namespace orvane
