# An option that needs a value, given as the last argument without one.
expect_usage_error "--sound vraagt een waarde: auto, speaker, bell of off" --no-mouse --sound
