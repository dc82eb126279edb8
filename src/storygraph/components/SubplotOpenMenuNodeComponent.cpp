/*
 * Passes myMenu to the menu manager with an open context built from the current game status;
 * without a manager nothing opens.
 */
#include "storygraph/components/SubplotOpenMenuNodeComponent.h"

#include "foundation/core/GameStatus.h"
#include "foundation/utils/Utils.h"
#include "menus/Menu.h"
#include "storygraph/flow/Graph.h"

void SubplotOpenMenuNodeComponent::BeginComponent(Flow::Graph&) {
    if (auto menus = Menu::MenuManager::Instance())
        menus->Open(myMenu, Utils::ToOpenContext(GameStatus::Current(), false));
}
