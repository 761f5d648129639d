#pragma once

#include <QPointer>
#include <QWidget>

#include "api/invoices/CustomerInvoice.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace orvane {

class AppModel;
class InvoiceStore;
class MacRouter;
class WorkspaceStores;

// The page of one invoice or quote: its status and actions over the document drawn as paper,
// and the payments received.
class InvoiceDetailView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, failed, notFound, content };

    InvoiceDetailView(QString invoiceId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                      MacRouter* router, QWidget* parent = nullptr);

    std::optional<CustomerInvoice> invoice() const;
    Shown shown() const { return m_shown; }
    bool isLoaded() const { return m_loaded; }
    // The paper widget while the invoice is shown.
    QWidget* paper() const { return m_paper; }

    // Fetches the PDF and writes it where the person chooses; an answer that is not a PDF is
    // refused and nothing is written.
    QCoro::Task<void> downloadPDF();
    void editOnWeb();
    // The proposed file name: the number (or "invoice") followed by ".pdf".
    static QString proposedFileName(const CustomerInvoice& invoice);
    // Where the save dialog opens: the file name in `downloads` (the home folder when none is
    // known). The number's slashes become dashes, so the name stays one file in that folder.
    static QString proposedPath(const CustomerInvoice& invoice, const QString& downloads);
    // Asks where to save; none when the person cancels. Tests replace it.
    std::function<std::optional<QString>(const QString& proposed)> chooseFile;

private:
    static QCoro::Task<void> load(QPointer<InvoiceDetailView> self);
    void scheduleRender();
    void render();
    QWidget* buildContent(const CustomerInvoice& invoice);
    QWidget* buildPaper(const CustomerInvoice& invoice);

    QString m_id;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    QPointer<InvoiceStore> m_invoices;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_paper;
    bool m_loaded = false;
    bool m_renderScheduled = false;
    Shown m_shown = Shown::loading;
};

} // namespace orvane
