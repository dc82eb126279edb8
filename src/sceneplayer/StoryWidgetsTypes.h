#pragma once
// Registers the story's on-screen widgets (speech bubbles, decisions and their options, the dialog and
// decision node components) and their templates.

void RegisterStoryWidgetsTypes();
