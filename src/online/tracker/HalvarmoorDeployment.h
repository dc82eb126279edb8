#pragma once
// The per-chapter deployment status kept in the issue tracker: one list per book in the deployment
// folder, one task per chapter whose status names its stage. It also holds the tracker's connection
// settings and the folder listing that the bug report uses.

#include "engine/core/Task.h"

#include <string>
#include <vector>

struct DeploymentSceneInfo {
    std::string series, book, chapter, scene;
};

class HalvarmoorDeployment {
public:
    struct ListData {
        std::string bookid;
        std::string clickupid;
    };

    /// The tracker's address, token and folders: the run's settings (the token is a secret).
    static std::string ProjectURL();
    static std::string AuthKey();
    static std::string Deployment();
    static std::string Books();

    /// Connects the tracker client; with the stand-in, makes the lists that the settings name first.
    static Task<> Connect();
    static Task<> Configure();
    static Task<std::vector<ListData>> GetLists(std::string folder);
    static std::string GetListId(const DeploymentSceneInfo& info);
    static Task<std::string> GetTaskId(DeploymentSceneInfo info);
    static Task<> UpdateChapterStatus(DeploymentSceneInfo info, std::string stage);

    static const std::vector<ListData>& Lists() { return myClickLists; }

private:
    static inline std::vector<ListData> myClickLists;
};
