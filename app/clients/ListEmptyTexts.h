#pragma once

#include <QString>
#include <utility>

#include "kit/stores/ClientViews.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/ProjectStore.h"

namespace orvane {

// What a list page says when it has loaded and has nothing to show: (title, message).
using EmptyTexts = std::pair<QString, QString>;

// The label of each client view as the pickers show it.
QString viewTitle(ContactView view);
QString viewTitle(CompanyView view);
QString viewTitle(NoteView view);

// `pipelineNoun`: the plural display form of the workspace's pipeline noun ("Deals").
EmptyTexts companiesEmptyTexts(CompanyView view, const QString& pipelineNoun);
EmptyTexts contactsEmptyTexts(ContactView view, bool tracksCompanies);
EmptyTexts notesEmptyTexts(NoteView view, bool tracksCompanies);
EmptyTexts initiativesEmptyTexts(InitiativeView view);
EmptyTexts projectsEmptyTexts(ProjectView view);
// `noun`: the list's plural noun in lower case; `query`: the search text as typed.
EmptyTexts noMatchTexts(const QString& noun, const QString& query);

} // namespace orvane
