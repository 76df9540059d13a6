#!/bin/sh
'/tmp/soramdesk_tests-iNZEeF/models/LIMNEX/LIMNEX_M' '/tmp/soramdesk_tests-iNZEeF/data/Projects/0/0/LIMNEX/0.lmx'
