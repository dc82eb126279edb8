#pragma once
// Registers the closet's and the photo booth's reflected types, so that scenes name them.

void RegisterClosetTypes();
