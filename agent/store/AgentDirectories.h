#pragma once

#include <QString>

namespace orvane {

// Where the agent keeps its folder of one server environment: the person's data folder, then
// "orvane.app", "Agent" and the environment key made safe as one folder name.
struct AgentDirectories {
    // Not created here; the first save of a store makes it, readable by its owner only.
    static QString environmentFolder(const QString& environmentKey);
    // Letters and numbers of any script, ".", "_" and "-" stay; every other character (counted
    // as the person sees characters) becomes one "_".
    static QString folderName(const QString& environmentKey);
    // The folder that holds every environment's agent folder.
    static QString agentRoot();
};

} // namespace orvane
