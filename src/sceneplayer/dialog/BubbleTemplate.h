#pragma once
// Registers the speech bubble's template under "DialogNodeComponent/SpeechBubble".

void RegisterBubbleTemplate();
