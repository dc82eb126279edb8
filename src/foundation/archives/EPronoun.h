#pragma once
// The pronoun of a character, which picks the variant of every line spoken about it.

enum class EPronoun { Male = 0, Female = 1, Nonbinary = 2 };
