# After "--" even an option's name is a plain argument, which the game does not take.
expect_usage_error "onverwacht argument '--help'" -- --help
