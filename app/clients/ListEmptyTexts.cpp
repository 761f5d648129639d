/*
 * Supplies the titles of list views and the heading and hint shown when a list has no rows. The
 * functions for single lists treat the "all" view apart, with wording for a workspace that has no
 * records yet, and build the other texts from the view's title. Searches without a result have
 * their own function, which quotes the query.
 */
#include "app/clients/ListEmptyTexts.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString lower(const QString& text) {
    return text.toLower();
}

// "No <view>" and "<Kind> matching the <view> view will appear here."
EmptyTexts viewTexts(const QString& kind, const QString& title) {
    // "Contacts" with "Most active" gives "No most active" and "Contacts matching the most active
    // view will appear here."
    return {u"No "_s + lower(title),
            kind + u" matching the "_s + lower(title) + u" view will appear here."_s};
}

// Spaces and tabs only: a line break the person typed stays inside the quotation.
bool isBlank(QChar c) {
    // The category covers the plain space and also others such as the no-break space; the tab is a
    // control character, so it is tested by itself.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString viewTitle(ContactView view) {
    switch (view) {
    case ContactView::all:
        return u"All"_s;
    case ContactView::mostActive:
        return u"Most active"_s;
    case ContactView::noRecentContact:
        return u"No recent contact"_s;
    case ContactView::archived:
        return u"Archived"_s;
    }
    // Reached only by a value without a case above, which gets an empty title.
    return {};
}

QString viewTitle(CompanyView view) {
    switch (view) {
    case CompanyView::all:
        return u"All"_s;
    case CompanyView::openDeals:
        return u"Open deals"_s;
    case CompanyView::unassigned:
        return u"Unassigned"_s;
    case CompanyView::archived:
        return u"Archived"_s;
    }
    return {};
}

QString viewTitle(NoteView view) {
    switch (view) {
    case NoteView::all:
        return u"All"_s;
    case NoteView::favorites:
        return u"Favorites"_s;
    case NoteView::mine:
        return u"Mine"_s;
    case NoteView::archived:
        return u"Archived"_s;
    }
    return {};
}

EmptyTexts companiesEmptyTexts(CompanyView view, const QString& pipelineNoun) {
    // Handled before viewTexts(), which would make "No all" of this view.
    if (view == CompanyView::all) {
        return {u"No companies yet"_s,
                u"Companies are the accounts your contacts, "_s + lower(pipelineNoun) +
                    u" and notes hang off. Add the first one to start a client record."_s};
    }
    return viewTexts(u"Companies"_s, viewTitle(view));
}

EmptyTexts contactsEmptyTexts(ContactView view, bool tracksCompanies) {
    if (view == ContactView::all) {
        return {u"No contacts yet"_s,
                tracksCompanies
                    ? u"Contacts are the people you work with at each company. Add one and record "
                      u"how strong the connection is."_s
                    : u"Contacts are the people you work with. Add one and record how strong the "
                      u"connection is."_s};
    }
    return viewTexts(u"Contacts"_s, viewTitle(view));
}

EmptyTexts notesEmptyTexts(NoteView view, bool tracksCompanies) {
    if (view == NoteView::all) {
        return {u"No notes yet"_s, u"Notes keep meeting outcomes and context next to the "_s +
                                       (tracksCompanies ? u"company"_s : u"person"_s) +
                                       u" they belong to. Write the first one."_s};
    }
    return viewTexts(u"Notes"_s, viewTitle(view));
}

EmptyTexts initiativesEmptyTexts(InitiativeView view) {
    if (view == InitiativeView::all)
        return {u"No initiatives yet"_s,
                u"Create an initiative to group related projects under one objective."_s};
    // Here the title describes the noun, as in "No archived initiatives" for a view titled
    // "Archived", so viewTexts() does not fit.
    return {u"No "_s + lower(title(view)) + u" initiatives"_s,
            u"Choose another view or create a new initiative."_s};
}

EmptyTexts projectsEmptyTexts(ProjectView view) {
    switch (view) {
    case ProjectView::all:
        return {u"No projects yet"_s, u"Create a project to organize related issues and track progress."_s};
    case ProjectView::closedOut:
        return {u"No projects closed out yet"_s, u"Delivered projects marked not billed appear here."_s};
    case ProjectView::balanceOutstanding:
        return {u"No delivered projects with a balance"_s,
                u"Completed projects still collecting appear here."_s};
    // Views without wording of their own leave the switch and get the text built from their title
    // below.
    default:
        break;
    }
    const QString name = lower(title(view));
    return {u"No "_s + name + u" projects"_s,
            u"Projects matching the "_s + name + u" view will appear here."_s};
}

EmptyTexts noMatchTexts(const QString& noun, const QString& query) {
    // Narrows the range from both ends without copying: "  acme " has size 7, start stops at 2 and
    // end at 6, so mid(2, 4) gives "acme". For a query of blanks only, start runs up to end, the
    // second loop does not run, and the quotation marks enclose nothing.
    qsizetype start = 0;
    qsizetype end = query.size();
    while (start < end && isBlank(query[start]))
        ++start;
    while (end > start && isBlank(query[end - 1]))
        --end;
    return {u"No matching "_s + noun,
            u"Nothing matches \u201C"_s + query.mid(start, end - start) + u"\u201D."_s};
}

} // namespace orvane
