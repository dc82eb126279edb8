#include "Unlit.vert"
