# MSMS solvent excluded surface vertices for seed.xyzr
#vertex #sphere density probe_r
      4       1  3.00  1.50
    0.000     0.000     0.000     0.000     0.000     1.000       0       1  2
    1.000     0.000     0.000     0.000     0.000     1.000       0       1  2
    0.000     1.000     0.000     0.000     0.000     1.000       0       1  2
    1.000     1.000     0.000     0.000     0.000     1.000       0       1  2
