#pragma once
// Registers the five option buttons' templates under "DecisionNodeComponent/Decision...Button".

void RegisterDecisionTemplates();
